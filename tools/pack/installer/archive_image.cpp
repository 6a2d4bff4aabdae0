#include "tools/pack/installer/archive_image.h"

#include <algorithm>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "archive/archive_writer.h"
#include "archive/codec.h"
#include "core/checksum.h"
#include "tools/pack/pack_error.h"

namespace qelu::pack {
namespace {

// What of an author's settings the archive cannot hold: a text with a NUL of its own would end
// early when read back, and the string table's language count is one byte.
void CheckArchivable(const FieldWriter& written) {
  if (written.HeldNul()) {
    throw PackError("a text holds a NUL byte, which would end it early in the archive");
  }
}

void CheckStringTable(const StringTable& table) {
  const int languages = table.LanguageNames.Count();
  if (languages > 255) throw PackError("more languages than the archive's count byte holds");
  if (table.Texts.Count() != table.StringCount * languages) {
    throw PackError("internal: the string table is not complete");
  }
}

// An upper bound of a file record's size, so that the data part is allocated once.
size_t RecordSizeBound(const PackFile& file) {
  const FileRecord& r = file.Record;
  size_t size = file.Content.size() + 64;
  for (const String* text : {&r.FileName, &r.VersionText, &r.ShortcutIcon, &r.ShortcutArguments,
                             &r.DestinationOverride, &r.ShortcutWorkingDir}) {
    size += static_cast<size_t>(text->Length());
  }
  return size;
}

// The data part. Each file's content is released once its record holds it, so that the payload
// is in memory once while the data part is compressed.
std::vector<uint8_t> DataPart(PackProduct& product, const BuildProgress& progress) {
  FieldWriter records;
  size_t bound = 0;
  for (const PackFile& file : product.Files) bound += RecordSizeBound(file);
  records.Bytes().reserve(bound);
  // Where each record ends, to tell the files done from the bytes done.
  std::vector<size_t> ends;
  for (PackFile& file : product.Files) {
    FileRecord record = file.Record;
    record.Content = file.Content.data();
    record.ContentSize = static_cast<int64_t>(file.Content.size());
    record.ContentChecksum = ArchiveChecksum(record.Content, record.ContentSize);
    WriteFileRecord(records, record);
    CheckArchivable(records);
    ends.push_back(records.Bytes().size());
    std::vector<uint8_t>().swap(file.Content);
  }
  std::vector<uint8_t> plain = std::move(records.Bytes());
#ifdef __GLIBC__
  // The contents were thousands of blocks amid the heap, which free() keeps mapped; hand their
  // pages back, or the payload would stay in memory twice while it is compressed.
  malloc_trim(0);
#endif
  auto report = [&](size_t done) {
    if (!progress) return;
    const size_t files = std::upper_bound(ends.begin(), ends.end(), done) - ends.begin();
    progress(files, done, plain.size());
  };
  // An empty data part is never decompressed, so it is stored as it is.
  if (!Has(product.Settings.ProductFlags, kFlagCompressedData) || plain.empty()) {
    if (plain.size() > INT32_MAX) throw PackError("the data part exceeds 2 GiB");
    report(plain.size());
    return plain;
  }
  if (static_cast<int64_t>(plain.size()) > kMaxDecompressedSize) {
    throw PackError("the data part exceeds 1 GiB, the most a compressed data part may hold");
  }
  report(0);
  return Compress(plain.data(), plain.size(), product.Level, report);
}

// The decompressed settings block.
std::vector<uint8_t> SettingsBlock(const ArchiveSettings& settings) {
  CheckStringTable(settings.Strings);
  FieldWriter out;
  WriteArchiveSettings(out, settings);
  CheckArchivable(out);
  return std::move(out.Bytes());
}

}  // namespace

ArchiveImage WriteArchive(PackProduct product, uint32_t section_alignment,
                          const BuildProgress& progress) {
  const ArchiveSettings& s = product.Settings;
  const std::vector<uint8_t> settings = SettingsBlock(s);
  std::vector<uint8_t> block = Compress(settings.data(), settings.size(), product.Level);
  ArchiveHeader header;
  header.ArchiveMagic = kArchiveMagic;
  header.FormatVersion = product.FormatVersion;
  header.SettingsChecksum = ArchiveChecksum(settings.data(), static_cast<int64_t>(settings.size()));
  // StubChecksum stays 0 for the installer builder to fill.
  header.FileCount = static_cast<int32_t>(product.Files.size());
  for (const PackFile& file : product.Files) {
    header.FileSizes.Add(static_cast<uint32_t>(file.Content.size()));
  }
  const std::vector<uint8_t> data = DataPart(product, progress);
  header.DataSize = static_cast<int32_t>(data.size());
  header.DataChecksum = ArchiveChecksum(data.data(), static_cast<int64_t>(data.size()));

  const size_t in_installer =
      product.VolumeSize > 0 ? std::min<size_t>(data.size(), product.VolumeSize) : data.size();
  const size_t header_size = kFileSizesOffset + 4 * product.Files.size();
  const size_t unpadded = header_size + block.size() + in_installer;
  const size_t padded = (unpadded + section_alignment - 1) / section_alignment * section_alignment;
  block.resize(block.size() + (padded - unpadded), 0);
  if (block.size() > kMaxSettingsCompressedSize) {
    throw PackError("the compressed settings exceed 50 MiB");
  }
  if (padded > INT32_MAX) throw PackError("the archive section exceeds 2 GiB");
  header.SettingsCompressedSize = static_cast<uint32_t>(block.size());
  header.DataEndOffset = static_cast<int32_t>(padded);
  ScrambleSettings(block.data(), static_cast<int64_t>(block.size()), header.SettingsChecksum);

  FieldWriter section;
  WriteArchiveHeader(section, header);
  section.Bytes(block);
  ArchiveImage image;
  image.DataStart = section.Bytes().size();
  section.Bytes(data.data(), in_installer);
  image.Section = std::move(section.Bytes());

  uint32_t identity = s.VolumeId;
  for (size_t at = in_installer; at < data.size(); at += product.VolumeSize, ++identity) {
    const size_t size = std::min<size_t>(product.VolumeSize, data.size() - at);
    FieldWriter volume;
    volume.U32(identity);
    volume.Bytes(data.data() + at, size);
    image.Volumes.push_back(std::move(volume.Bytes()));
  }
  return image;
}

}  // namespace qelu::pack
