/*
 * Opens an installer file on the host with the archive code's own readers, in the order the
 * installer runs them. It locates the section and maps it as the loader would, then reads the
 * header and the settings. It tests the stub through BuildUninstallerImage and gathers the data
 * part from the installer and its volume files. Finally it copies every file record out. Each step
 * needs the results of the earlier ones: the settings depend on the header, and the data plan
 * depends on both. Any code other than kOk becomes an exception through Check, so a returned
 * OpenedInstaller passed every step.
 */
#include "tools/pack/installer/installer_reader.h"

#include "archive/archive_codes.h"
#include "archive/archive_settings.h"
#include "archive/corrupt_text.h"
#include "archive/data_part.h"
#include "archive/file_record.h"
#include "core/little_endian.h"
#include "tools/pack/installer/file_bytes.h"
#include "tools/pack/installer/installer_builder.h"
#include "tools/pack/manifest/manifest_path.h"
#include "tools/pack/pack_error.h"

namespace qelu::pack {
namespace {

// kNoArchiveSection gets its own text. Every other failure carries the numeric code together with
// CorruptArchiveText for that code.
void Check(ArchiveCode code) {
  if (code == ArchiveCode::kOk) return;
  if (code == ArchiveCode::kNoArchiveSection) {
    throw InstallerRefused("the file holds no installation archive", kNoArchiveText);
  }
  // The fallback text: the words of the archive's own string table are the same unless the
  // author changed them.
  throw InstallerRefused(
      "the installation archive is corrupt: error code " + std::to_string(ArchiveCodeNumber(code)),
      CorruptArchiveText(nullptr, code).c_str());
}

// The section as the loader maps it: the raw bytes, then zeros up to the virtual size.
std::vector<uint8_t> MappedSection(const std::vector<uint8_t>& file, const ArchiveSection& s) {
  // A VirtualSize of 0 counts as the raw size. Example: with VirtualSize 0x2000 and raw 0x1200,
  // 0x1200 bytes are copied and 0xE00 zeros follow. With VirtualSize 0x1000 only 0x1000 raw bytes
  // are taken.
  const uint64_t mapped = s.VirtualSize != 0 ? s.VirtualSize : s.SizeOfRawData;
  const uint64_t raw = std::min<uint64_t>(s.SizeOfRawData, mapped);
  if (s.PointerToRawData + raw > file.size()) Check(ArchiveCode::kCorruptStubRead);
  std::vector<uint8_t> section(file.begin() + s.PointerToRawData,
                               file.begin() + s.PointerToRawData + raw);
  section.resize(mapped, 0);
  return section;
}

// The data part, DataSize bytes: the part the installer holds, where the plan says, then the
// volume files next to it. *in_installer is the size of the first part.
std::vector<uint8_t> DataPart(const std::filesystem::path& path, const std::vector<uint8_t>& file,
                              const std::vector<uint8_t>& section, const OpenedInstaller& in,
                              int64_t* in_installer) {
  const ArchiveHeader& h = in.Header;
  const ArchiveSettings& settings = in.Product.Settings;
  DataPartPlan plan;
  // The plan says whether the first part of the data lies in the mapped section at DataStart or in
  // the file at FileOffset, and how many bytes (Have) it holds there.
  Check(PlanDataPart(h, settings, in.Section, static_cast<int64_t>(section.size()), &plan));
  const int64_t have = plan.Have;
  const uint8_t* first =
      plan.InSection ? section.data() + h.DataStart : file.data() + plan.FileOffset;
  std::vector<uint8_t> data(first, first + have);
  *in_installer = have;
  // Each volume starts with a 4-byte identity: VolumeId for volume 2, then one more for each later
  // volume. Volumes are read until DataSize bytes are gathered.
  uint32_t identity = settings.VolumeId;
  for (int number = 2; static_cast<int64_t>(data.size()) < h.DataSize; ++number, ++identity) {
    const std::filesystem::path volume =
        path.parent_path() / VolumeFileName(settings.VolumeBaseName, number);
    const std::vector<uint8_t> bytes = ReadFileBytes(volume);
    // A volume of exactly 4 bytes would add no data, and the loop would ask for the same size
    // forever, so it is refused along with a wrong identity.
    if (bytes.size() <= 4 || LoadU32(bytes.data()) != identity) {
      throw PackError(Utf8Name(volume) + " is not volume " + std::to_string(number));
    }
    // A volume that carries the data past DataSize is reported as the archive's overflow code
    // rather than truncated.
    if (static_cast<int64_t>(data.size() + bytes.size() - 4) > h.DataSize) {
      Check(ArchiveCode::kCorruptDataOverflow);
    }
    // The data is appended without the identity prefix.
    data.insert(data.end(), bytes.begin() + 4, bytes.end());
  }
  return data;
}

}  // namespace

OpenedInstaller ReadInstaller(const std::filesystem::path& path) {
  const std::vector<uint8_t> file = ReadFileBytes(path);
  OpenedInstaller in;
  MemoryByteSource source(file.data(), static_cast<int64_t>(file.size()));
  Check(LocateArchiveSection(source, &in.Section));
  const std::vector<uint8_t> section = MappedSection(file, in.Section);

  ByteBuffer settings;
  const ArchiveCode header_code = ReadArchiveHeader(
      section.data(), static_cast<int64_t>(section.size()), &in.Header, &settings);
  // A too-new format is tested before Check, so that it gets the version message as both texts
  // instead of a generic corrupt code.
  if (header_code == ArchiveCode::kFormatTooNew) {
    const std::string message = FormatVersionMessage(in.Header.FormatVersion).c_str();
    throw InstallerRefused(message, message);
  }
  Check(header_code);
  PackProduct& product = in.Product;
  product.FormatVersion = in.Header.FormatVersion;
  SettingsContext context;
  // The settings reader is given the installer's full size as part of its context.
  context.InstallerFileSize = static_cast<int64_t>(file.size());
  Check(ReadArchiveSettings(settings.Data.get(), settings.Size, in.Header, context,
                            &product.Settings));

  // The stub's own bytes, as the installer tests them before it goes on.
  UninstallerImageInput image_input;
  // The uninstaller image is built only to run the stub's own test. The result in image is not
  // kept.
  image_input.TestStubChecksum = Has(product.Settings.ProductFlags, kFlagTestStubChecksum);
  image_input.StubChecksum = in.Header.StubChecksum;
  String image;
  Check(BuildUninstallerImage(source, in.Section, image_input, &image));

  int64_t in_installer = 0;
  std::vector<uint8_t> data = DataPart(path, file, section, in, &in_installer);
  // VolumeSize is set only for a split installer. Example: with DataSize 10 MB and 4 MB in the
  // installer, VolumeSize becomes 4 MB, while an unsplit one keeps the product's default.
  if (in_installer < in.Header.DataSize) product.VolumeSize = in_installer;
  ByteBuffer expanded;
  const uint8_t* records = nullptr;
  int64_t records_size = 0;
  // records may point into data or into expanded, so both buffers must live until the record loop
  // ends.
  Check(
      CheckDataPart(data.data(), in.Header, product.Settings, &expanded, &records, &records_size));
  FileRecordCursor cursor{records, records_size, 0};
  for (int i = 0; i < in.Header.FileCount; ++i) {
    PackFile file_entry;
    Check(ReadFileRecord(in.Header, i, cursor, &file_entry.Record));
    // The content is copied and its pointer cleared because it points into this function's local
    // buffers, which die on return.
    file_entry.Content.assign(file_entry.Record.Content,
                              file_entry.Record.Content + file_entry.Record.ContentSize);
    file_entry.Record.Content = nullptr;
    product.Files.push_back(std::move(file_entry));
  }
  return in;
}

}  // namespace qelu::pack
