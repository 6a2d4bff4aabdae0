/*
 * Turns a product into the bytes of an archive section plus any volume files. Settings and file
 * records are sequences of fields with no tags, so the order of the writes is the format itself.
 * WriteArchive writes the settings block first and reads the file sizes before calling DataPart,
 * because DataPart empties each file's content as it copies it into a record. The header is
 * written with zeros for two values known only after the settings block is padded to the section
 * alignment, and those are patched in place; data past the volume size goes to numbered volumes.
 */
#include "archive_writer.h"

#include <algorithm>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "archive/codec.h"
#include "core/checksum.h"
#include "pack_error.h"

namespace qelu::pack {
namespace {

// Every text goes through here, not straight to FieldWriter::Str, so none with an embedded NUL is
// written; an empty text has length 0 and passes.
void Str(FieldWriter& out, const String& text) {
  if (std::memchr(text.c_str(), 0, static_cast<size_t>(text.Length())) != nullptr) {
    throw PackError("a text holds a NUL byte, which would end it early in the archive");
  }
  out.Str(text);
}

void Pages(FieldWriter& out, const Vector<String>& pages) {
  // A count then the pages; an empty list is just a zero count.
  out.U32(static_cast<uint32_t>(pages.Count()));
  for (const String& page : pages) Str(out, page);
}

void StringTableBlock(FieldWriter& out, const StringTable& table) {
  const int languages = table.LanguageNames.Count();
  if (languages > 255) throw PackError("more languages than the archive's count byte holds");
  out.U8(static_cast<uint8_t>(languages));
  out.U32(static_cast<uint32_t>(table.StringCount));
  for (const String& name : table.LanguageNames) Str(out, name);
  // No count of texts is written, only the two counts it follows from: 40 strings in 3 languages
  // must come with exactly 120 texts.
  if (table.Texts.Count() != table.StringCount * languages) {
    throw PackError("internal: the string table is not complete");
  }
  for (const String& text : table.Texts) Str(out, text);
}

// An upper bound of a file record's size, so that the data part is allocated once.
size_t RecordSizeBound(const PackFile& file) {
  const FileRecord& r = file.Record;
  // The 64 bytes allow for what a record holds besides its content and the texts' characters; a
  // bound that fell short would only cost a reallocation, as reserve is no limit.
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
    WriteFileRecord(records, file.Record, file.Content);
    // ends[k] is the byte offset just past record k, so the values never fall.
    ends.push_back(records.Bytes().size());
    // Swapping with an empty vector gives the capacity back, which clear() would keep; from here
    // the product's contents are empty.
    std::vector<uint8_t>().swap(file.Content);
  }
  // Moving the buffer out avoids a second copy of the whole payload.
  std::vector<uint8_t> plain = std::move(records.Bytes());
#ifdef __GLIBC__
  // The contents were thousands of blocks amid the heap, which free() keeps mapped; hand their
  // pages back, or the payload would stay in memory twice while it is compressed.
  malloc_trim(0);
#endif
  auto report = [&](size_t done) {
    if (!progress) return;
    // upper_bound counts the records ending at or before done: with ends 100, 250, 400, done 250
    // gives 2 files and done 0 gives none.
    const size_t files = std::upper_bound(ends.begin(), ends.end(), done) - ends.begin();
    progress(files, done, plain.size());
  };
  // An empty data part is never decompressed, so it is stored as it is.
  if (!Has(product.Settings.ProductFlags, kFlagCompressedData) || plain.empty()) {
    // The size is checked against INT32_MAX because the header stores it as a signed 32-bit field.
    if (plain.size() > INT32_MAX) throw PackError("the data part exceeds 2 GiB");
    // Stored data is reported at once as all bytes and all files done.
    report(plain.size());
    return plain;
  }
  if (static_cast<int64_t>(plain.size()) > kMaxDecompressedSize) {
    throw PackError("the data part exceeds 1 GiB, the most a compressed data part may hold");
  }
  // The first report shows zero before compression begins; report then goes to Compress, and maps
  // the byte counts it gets to files done through ends.
  report(0);
  return Compress(plain.data(), plain.size(), product.Level, report);
}

}  // namespace

// A count precedes each list but the deletions; fields whose flag is clear are simply absent, so
// the product flags written first decide which fields follow.
std::vector<uint8_t> WriteSettingsBlock(const ArchiveSettings& s) {
  FieldWriter out;
  out.U64(s.ProductFlags);
  Str(out, s.TaskbarText);
  out.U32(s.ProgressPosition);
  out.U16(s.StepDelay);
  out.U8(s.ShortcutMode);
  out.Time(s.UninstallerFileTime);
  for (const String* text : {&s.Publisher, &s.ProductName, &s.SharedDirName, &s.ProductStartMenu,
                             &s.DefaultInstallDir, &s.DisplayVersion, &s.ProductRegistry}) {
    Str(out, *text);
  }
  out.U32(s.BitmapSize);
  out.U32(s.StretchMode);
  Pages(out, s.LicenseTexts);
  Pages(out, s.ReadmeTexts);
  for (const String* text :
       {&s.UninstallSubdir, &s.VolumeBaseName, &s.UninstallerFileName, &s.UninstallKeyName}) {
    Str(out, *text);
  }
  out.U32(s.TitleColor);
  out.U8(s.TitleShadow);
  out.U8(s.TitlePosition);
  Str(out, s.TitleFont);
  out.U32(s.TopColor);
  out.U32(s.BottomColor);
  out.Blob(s.BackgroundBitmap);
  if (Has(s.ProductFlags, kFlagMasterProduct)) Str(out, s.MasterProductName);
  Str(out, s.DesktopFolderName);
  out.Blob(s.DesktopFolderIcon);
  for (const String* text : {&s.PreInstallBatch, &s.PostInstallBatch, &s.ExitBatch,
                             &s.UninstallBatch1, &s.UninstallBatch2}) {
    Str(out, *text);
  }
  out.Bytes(s.UnusedBytes, sizeof s.UnusedBytes);
  out.U32(s.ExcludedSystems);
  out.U8(s.ReadDataFromFile);
  out.U32(s.VolumeId);
  Str(out, s.MinimumUpgradeVersion);
  Str(out, s.Password);
  if (Has(s.ProductFlags, kFlagUninstall)) {
    out.U32(s.UninstallerPatchOffset);
    if (s.UninstallerPatchOffset != 0) {
      out.U32(s.UninstallerPatchLength);
      out.Bytes(s.UninstallerPatch.c_str(), static_cast<size_t>(s.UninstallerPatch.Length()));
    }
  }
  for (const FileDeletion& d : s.DeletionSpecs) {
    Str(out, d.Specification);
    out.U8(static_cast<uint8_t>(d.Condition));
    Str(out, d.ConditionValue);
    out.U32(d.DeletionOptions);
  }
  // The deletion list carries no count; this text marks its end.
  Str(out, kDeletionListEnd);
  out.U32(static_cast<uint32_t>(s.FileAssociations.Count()));
  for (const FileAssociation& a : s.FileAssociations) {
    out.U32(a.AssociationOptions);
    for (const String* text : {&a.Extension, &a.TypeName, &a.TypeDescription, &a.Verb, &a.VerbText,
                               &a.Command, &a.AssociationLanguage, &a.IconPath}) {
      Str(out, *text);
    }
  }
  out.U32(static_cast<uint32_t>(s.ShortcutSpecs.Count()));
  for (const ShortcutSpec& spec : s.ShortcutSpecs) {
    for (const String* text :
         {&spec.Target, &spec.Name, &spec.Icon, &spec.Arguments, &spec.WorkingDir}) {
      Str(out, *text);
    }
    for (bool flag : {spec.OnDesktop, spec.InStartMenu, spec.InStartup, spec.KeepOnUninstall}) {
      out.U8(flag ? 1 : 0);
    }
  }
  out.U32(static_cast<uint32_t>(s.UninstallKeyValues.Count()));
  for (const UninstallData& value : s.UninstallKeyValues) {
    Str(out, value.ValueName);
    out.U8(value.ValueType);
    Str(out, value.ValueData);
  }
  StringTableBlock(out, s.Strings);
  out.U32(s.SettingsEndMarker);
  return std::move(out.Bytes());
}

void WriteFileRecord(FieldWriter& out, const FileRecord& r, std::span<const uint8_t> content) {
  Str(out, r.FileName);
  out.I32(r.DestinationKind);
  out.U32(r.FileFlags);
  out.U32(r.FileAttributes);
  // The content's length is not in the record; the header's list of file sizes holds it, and the
  // checksum follows the bytes.
  out.Bytes(content.data(), content.size());
  out.U32(ArchiveChecksum(content.data(), static_cast<int64_t>(content.size())));
  out.Time(r.FileTime);
  Str(out, r.VersionText);
  // ShortcutIcon is present only when either shortcut flag is set.
  if (r.FileFlags & (kFileDesktopShortcut | kFileStartMenuShortcut)) Str(out, r.ShortcutIcon);
  Str(out, r.ShortcutArguments);
  Str(out, r.DestinationOverride);
  Str(out, r.ShortcutWorkingDir);
}

ArchiveImage WriteArchive(PackProduct product, uint32_t section_alignment,
                          const BuildProgress& progress) {
  const ArchiveSettings& s = product.Settings;
  const std::vector<uint8_t> settings = WriteSettingsBlock(s);
  // The checksum of the unscrambled settings serves as the header's key and as the scrambling key.
  const uint32_t key = ArchiveChecksum(settings.data(), static_cast<int64_t>(settings.size()));
  std::vector<uint8_t> block = Compress(settings.data(), settings.size(), product.Level);
  // Sizes are read here, before DataPart empties the contents.
  std::vector<uint32_t> file_sizes;
  for (const PackFile& file : product.Files) {
    file_sizes.push_back(static_cast<uint32_t>(file.Content.size()));
  }
  const std::vector<uint8_t> data = DataPart(product, progress);

  // With VolumeSize 1000 and 2500 data bytes, 1000 stay in the section and volumes get 1000 and
  // 500 bytes, numbered VolumeId and VolumeId + 1.
  const size_t in_installer =
      product.VolumeSize > 0 ? std::min<size_t>(data.size(), product.VolumeSize) : data.size();
  FieldWriter header;
  header.U32(kArchiveMagic);
  header.I32(product.FormatVersion);
  header.U32(0);  // SettingsCompressedSize, below
  header.U32(key);
  header.U32(0);  // StubChecksum, filled by the installer builder
  header.I32(0);  // DataEndOffset, below
  header.I32(static_cast<int32_t>(product.Files.size()));
  header.I32(static_cast<int32_t>(data.size()));
  header.U32(ArchiveChecksum(data.data(), static_cast<int64_t>(data.size())));
  for (uint32_t size : file_sizes) header.U32(size);

  const size_t unpadded = header.Bytes().size() + block.size() + in_installer;
  // Rounding up: alignment 512 and 1300 bytes give 1536, and the 236 zero bytes go at the end of
  // the settings block, before scrambling.
  const size_t padded = (unpadded + section_alignment - 1) / section_alignment * section_alignment;
  block.resize(block.size() + (padded - unpadded), 0);
  if (block.size() > kMaxSettingsCompressedSize) {
    throw PackError("the compressed settings exceed 50 MiB");
  }
  if (padded > INT32_MAX) throw PackError("the archive section exceeds 2 GiB");
  ScrambleSettings(block.data(), static_cast<int64_t>(block.size()), key);

  ArchiveImage image;
  std::vector<uint8_t>& section = image.Section;
  section = std::move(header.Bytes());
  // Offset 8 follows the magic and the format version: the settings size is patched in after
  // padding.
  StoreU32(&section[8], block.size());
  StoreU32(&section[kDataEndOffsetOffset], padded);
  section.insert(section.end(), block.begin(), block.end());
  image.DataStart = section.size();
  section.insert(section.end(), data.begin(), data.begin() + in_installer);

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
