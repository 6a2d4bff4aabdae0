#pragma once
// The fixed header at the start of the archive section, and the compressed, scrambled settings
// block that follows it.
#include <cstdint>

#include "archive/archive_codes.h"
#include "archive/codec.h"
#include "core/containers.h"
#include "core/string.h"

namespace qelu {

inline constexpr uint32_t kArchiveMagic = 0xA4F23DE5;
inline constexpr int32_t kFormatVersion = 1600;  // 16.0, times 100
inline constexpr uint32_t kMaxSettingsCompressedSize = 52428799;
inline constexpr int64_t kArchiveHeaderSize = 36;  // up to FileSizes
inline constexpr uint32_t kMaxFileSize = 1u << 30;

struct ArchiveHeader {
  uint32_t ArchiveMagic = 0;
  int32_t FormatVersion = 0;
  uint32_t SettingsCompressedSize = 0;
  uint32_t SettingsChecksum = 0;
  uint32_t StubChecksum = 0;
  int32_t DataEndOffset = 0;
  int32_t FileCount = 0;
  int32_t DataSize = 0;
  uint32_t DataChecksum = 0;
  Vector<uint32_t> FileSizes;
  // Offset of the data part from the start of the section.
  int64_t DataStart = 0;
};

// Reads and checks the header at the start of section (size bytes may be read), then unscrambles
// and decompresses the settings block into *settings_block. Returns kOk, a corrupt-archive code, or
// kFormatTooNew (header->FormatVersion then names the version).
ArchiveCode ReadArchiveHeader(const uint8_t* section, int64_t size, ArchiveHeader* header,
                              ByteBuffer* settings_block);

// The message for a FormatVersion above this system's.
String FormatVersionMessage(int32_t format_version);

// The exclusive-or with the four little-endian bytes of key, repeating; its own inverse.
void ScrambleSettings(uint8_t* bytes, int64_t length, uint32_t key);

}  // namespace qelu
