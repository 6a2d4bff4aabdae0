#pragma once
// The additive 32-bit checksum that guards the settings block, the stub bytes, the data part and
// every file's content.
#include <cstdint>

namespace qelu {

// The checksum of length bytes at data. A null pointer or a length of 0 or less gives the seed
// value 0x79E2BC9D.
uint32_t ArchiveChecksum(const void* data, int64_t length);

}  // namespace qelu
