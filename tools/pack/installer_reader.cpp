/*
 * Reads a finished installer the way its stub does. It finds the archive section, lays it out as
 * the loader maps it, reads the header and settings, and rebuilds the uninstaller image to test
 * the stub checksum. It then gathers the data part from the installer and any volume files, checks
 * its checksum, decompresses it when flagged and reads each file record with its content. Settings
 * must come before the data because they say whether data is read from the file and how volumes
 * are named and identified. Check turns every archive code other than kArchiveOk into a PackError.
 */
#include "installer_reader.h"

#include "archive/archive_codes.h"
#include "archive/archive_settings.h"
#include "archive/checksum.h"
#include "archive/codec.h"
#include "archive/file_record.h"
#include "file_bytes.h"
#include "installer_builder.h"
#include "le_bytes.h"
#include "pack_error.h"

namespace qelu::pack {
namespace {

// A missing section gets its own wording; any other failure code is reported by number.
void Check(int code) {
  if (code == kArchiveOk) return;
  if (code == kNoArchiveSection) throw PackError("the file holds no installation archive");
  throw PackError("the installation archive is corrupt: error code " + std::to_string(code));
}

// The section as the loader maps it: the raw bytes, then zeros up to the virtual size.
std::vector<uint8_t> MappedSection(const std::vector<uint8_t>& file, const ArchiveSection& s) {
  // A VirtualSize of 0 means the raw size is used; e.g. VirtualSize 0x3000 with SizeOfRawData
  // 0x2800 copies 0x2800 bytes and pads 0x800 zeros, while VirtualSize 0x1000 with raw 0x1200
  // copies only 0x1000.
  const uint64_t mapped = s.VirtualSize != 0 ? s.VirtualSize : s.SizeOfRawData;
  const uint64_t raw = std::min<uint64_t>(s.SizeOfRawData, mapped);
  if (s.PointerToRawData + raw > file.size()) Check(kCorruptStubRead);
  std::vector<uint8_t> section(file.begin() + s.PointerToRawData,
                               file.begin() + s.PointerToRawData + raw);
  section.resize(mapped, 0);
  return section;
}

// The data part, DataSize bytes, from where the archive keeps it.
std::vector<uint8_t> DataPart(const std::filesystem::path& path, const std::vector<uint8_t>& file,
                              const std::vector<uint8_t>& section, const OpenedInstaller& in,
                              int64_t* in_installer) {
  const ArchiveHeader& h = in.Header;
  std::vector<uint8_t> data;
  // With ReadDataFromFile the data runs from the section's file position plus DataStart to the end
  // of the file, outside the mapped section; otherwise it is the section slice between DataStart
  // and DataEndOffset.
  if (in.Product.Settings.ReadDataFromFile) {
    const uint64_t start = in.Section.PointerToRawData + h.DataStart;
    if (start > file.size()) Check(kCorruptDataBounds);
    data.assign(file.begin() + start, file.end());
  } else {
    if (h.DataEndOffset < h.DataStart || static_cast<uint64_t>(h.DataEndOffset) > section.size()) {
      Check(kCorruptDataBounds);
    }
    data.assign(section.begin() + h.DataStart, section.begin() + h.DataEndOffset);
  }
  *in_installer = static_cast<int64_t>(data.size());
  uint32_t identity = in.Product.Settings.VolumeId;
  // Volumes are numbered from 2, each starting with a 4-byte identity one above the previous: with
  // VolumeId 77, volume 2 must start with 77 and volume 3 with 78; loading stops once DataSize
  // bytes are gathered.
  for (int number = 2; static_cast<int64_t>(data.size()) < h.DataSize; ++number, ++identity) {
    const std::filesystem::path volume =
        path.parent_path() / VolumeFileName(in.Product.Settings.VolumeBaseName, number);
    const std::vector<uint8_t> bytes = ReadFileBytes(volume);
    // A volume of 4 bytes or fewer carries no data and is refused, so the loop cannot stall on it.
    if (bytes.size() <= 4 || GetU32(bytes, 0) != identity) {
      throw PackError(volume.string() + " is not volume " + std::to_string(number));
    }
    data.insert(data.end(), bytes.begin() + 4, bytes.end());
  }
  if (static_cast<int64_t>(data.size()) > h.DataSize) Check(kCorruptDataOverflow);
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
  const int header_code = ReadArchiveHeader(section.data(), static_cast<int64_t>(section.size()),
                                            &in.Header, &settings);
  if (header_code == kArchiveFormatTooNew) {
    throw PackError(FormatVersionMessage(in.Header.FormatVersion).c_str());
  }
  Check(header_code);
  PackProduct& product = in.Product;
  product.FormatVersion = in.Header.FormatVersion;
  SettingsContext context;
  context.InstallerFileSize = static_cast<int64_t>(file.size());
  Check(ReadArchiveSettings(settings.data.get(), settings.size, in.Header, context,
                            &product.Settings));

  // The stub's own bytes, as the installer tests them before it goes on.
  UninstallerImageInput image_input;
  image_input.TestStubChecksum = (product.Settings.ProductFlags & kFlagTestStubChecksum) != 0;
  image_input.StubChecksum = in.Header.StubChecksum;
  String image;
  // The image itself is not kept; only the returned code matters.
  Check(BuildUninstallerImage(source, in.Section, image_input, &image));

  int64_t in_installer = 0;
  std::vector<uint8_t> data = DataPart(path, file, section, in, &in_installer);
  // Only when volumes were needed does the product record a volume size, equal to the data bytes
  // kept in the installer.
  if (in_installer < in.Header.DataSize) product.VolumeSize = in_installer;
  // The checksum covers the stored bytes, before any decompression.
  if (ArchiveChecksum(data.data(), static_cast<int64_t>(data.size())) != in.Header.DataChecksum) {
    Check(kCorruptDataChecksum);
  }
  ByteBuffer decompressed;
  const uint8_t* records = data.data();
  int64_t records_size = static_cast<int64_t>(data.size());
  // Empty data is never passed to Decompress.
  if ((product.Settings.ProductFlags & kFlagCompressedData) && in.Header.DataSize != 0) {
    if (Decompress(data.data(), records_size, &decompressed) != DecompressError::kNone) {
      Check(kCorruptDataStream);
    }
    records = decompressed.data.get();
    records_size = decompressed.size;
  }
  FileRecordCursor cursor{records, records_size, 0};
  for (int i = 0; i < in.Header.FileCount; ++i) {
    PackFile file_entry;
    Check(ReadFileRecord(in.Header, i, cursor, &file_entry.Record));
    file_entry.Content.assign(file_entry.Record.Content,
                              file_entry.Record.Content + file_entry.Record.ContentSize);
    // Content pointed into data or decompressed, both freed on return; the bytes were copied above
    // and the pointer is cleared.
    file_entry.Record.Content = nullptr;
    product.Files.push_back(std::move(file_entry));
  }
  return in;
}

}  // namespace qelu::pack
