#pragma once
// Checksums over a PE file that agree before and after it is signed. Signing rewrites two header
// fields (the image checksum and the security directory entry) and appends the certificate table;
// Authenticode's own hash leaves exactly these out, and so do the sums here.
#include <cstdint>

namespace qelu {

// Offsets from the PE signature (e_lfanew) of a PE32 file.
inline constexpr uint32_t kPeChecksumField = 88;
inline constexpr uint32_t kSecurityDirectoryField = 152;  // file offset, then size
inline constexpr uint32_t kSecurityDirectorySize = 8;

// ArchiveChecksum of the first length bytes of the file, with the image checksum and the security
// directory entry taken as zero. The PE signature's offset is read from the bytes themselves; a
// field that does not lie wholly inside them is summed as it is.
uint32_t StubChecksum(const uint8_t* file, int64_t length);

// The image checksum the loader and the signing tools expect in the checksum field: 16-bit words
// summed with end-around carry, the field itself taken as zero, plus the file length.
uint32_t PeImageChecksum(const uint8_t* file, int64_t length, uint32_t pe_offset);

}  // namespace qelu
