#include "archive/archive_header.h"

#include <memory>

#include "archive/archive_codes.h"
#include "archive/field_coding.h"
#include "core/fatal.h"

namespace qelu {
namespace {

bool FormatTooNew(int32_t format_version) {
  // Kept in floating point as the version has always been compared: 1600 and below pass.
  return format_version * 0.01 - kFormatVersion / 100.0 > 0.01;
}

}  // namespace

void ScrambleSettings(uint8_t* bytes, int64_t length, uint32_t key) {
  for (int64_t i = 0; i < length; ++i) bytes[i] ^= static_cast<uint8_t>(key >> (8 * (i & 3)));
}

String FormatVersionMessage(int32_t format_version) {
  return String::Formatted(
      "The installer version (%.1f) does not match the version of QELU (%.1f).  Close all "
      "applications and reinstall QELU.",
      kFormatVersion / 100.0, format_version / 100.0);
}

ArchiveCode ReadArchiveHeader(const uint8_t* section, int64_t size, ArchiveHeader* header,
                              ByteBuffer* settings_block) {
  *header = ArchiveHeader();
  // Every field is read in place; the section's end bounds them all.
  FieldReader cursor(section, section != nullptr ? size : 0);
  if (cursor.Remaining() < kArchiveHeaderSize) return ArchiveCode::kCorruptHeaderBounds;
  header->ArchiveMagic = cursor.U32();
  if (header->ArchiveMagic != kArchiveMagic) return ArchiveCode::kCorruptArchiveMagic;
  header->FormatVersion = cursor.I32();
  if (FormatTooNew(header->FormatVersion)) return ArchiveCode::kFormatTooNew;
  header->SettingsCompressedSize = cursor.U32();
  if (header->SettingsCompressedSize == 0 ||
      header->SettingsCompressedSize > kMaxSettingsCompressedSize) {
    return ArchiveCode::kCorruptSettingsSize;
  }
  header->SettingsChecksum = cursor.U32();
  header->StubChecksum = cursor.U32();
  header->DataEndOffset = cursor.I32();
  if (header->DataEndOffset < 0) return ArchiveCode::kCorruptDataEndOffset;
  header->FileCount = cursor.I32();
  if (header->FileCount < 0) return ArchiveCode::kCorruptFileCount;
  header->DataSize = cursor.I32();
  // The data part is held in one String, so it must stay below the String's limit.
  if (header->DataSize < 0 || header->DataSize >= kMaxArchiveBlock) {
    return ArchiveCode::kCorruptDataSize;
  }
  header->DataChecksum = cursor.U32();

  if (int64_t{header->FileCount} * 4 > cursor.Remaining()) return ArchiveCode::kCorruptHeaderBounds;
  header->FileSizes.SetSize(header->FileCount);
  for (int32_t i = 0; i < header->FileCount; ++i) {
    const uint32_t file_size = cursor.U32();
    // A file's content lies inside the data part, so it too stays below the String's limit.
    if (file_size >= kMaxFileSize) return ArchiveCode::kCorruptFileSizeEntry;
    header->FileSizes[i] = file_size;
  }

  const int64_t compressed_size = header->SettingsCompressedSize;
  header->DataStart = cursor.Position() + compressed_size;
  if (compressed_size > cursor.Remaining()) return ArchiveCode::kCorruptHeaderBounds;
  std::unique_ptr<uint8_t[]> stream(new uint8_t[compressed_size]);
  cursor.Read(stream.get(), compressed_size);
  ScrambleSettings(stream.get(), compressed_size, header->SettingsChecksum);
  WithoutMemoryHandler size_from_file;
  if (Decompress(stream.get(), compressed_size, settings_block) != DecompressError::kNone) {
    return ArchiveCode::kCorruptSettingsStream;
  }
  return ArchiveCode::kOk;
}

}  // namespace qelu
