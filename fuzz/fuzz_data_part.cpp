// The archive after its header, read as the installer reads it: the plan says where the data part
// lies (in the mapped section or in the file), the part is assembled into a buffer of exactly its
// declared size, checked, decompressed when the settings say so, and its file records are read in
// order. Volumes, which supply what the installer lacks, have their own target; their bytes are
// zero here.
//
// Input: u8 options (bit 0 compressed data, bit 1 data read from the file), u8 file count (at most
// 16), u16 data start, u16 data end offset, u16 data size, u16 mapped size of the section, then
// that many u32 content sizes; the rest is the archive section, which lies in the file after
// kRawOffset bytes of headers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/archive_codes.h"
#include "archive/byte_source.h"
#include "archive/data_part.h"
#include "archive/file_record.h"
#include "core/checksum.h"
#include "core/little_endian.h"
#include "core/product_flags.h"

namespace {

constexpr uint32_t kRawOffset = 512;
constexpr size_t kFixedSize = 10;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kFixedSize) return 0;
  const uint8_t options = data[0];
  const int count = data[1] % 17;
  const size_t sizes_end = kFixedSize + 4 * static_cast<size_t>(count);
  if (size < sizes_end) return 0;

  qelu::ArchiveHeader header;
  header.DataStart = qelu::LoadU16(data + 2);
  header.DataEndOffset = qelu::LoadU16(data + 4);
  header.DataSize = qelu::LoadU16(data + 6);
  header.FileCount = count;
  header.FileSizes.SetSize(count);
  for (int i = 0; i < count; ++i) header.FileSizes[i] = qelu::LoadU32(data + kFixedSize + 4 * i);
  qelu::ArchiveSettings settings;
  if (options & 1) settings.ProductFlags |= qelu::kFlagCompressedData;
  settings.ReadDataFromFile = (options >> 1) & 1;

  // The section in its own block, so that a read past the mapped bytes is caught.
  const std::vector<uint8_t> section_bytes(data + sizes_end, data + size);
  const int64_t mapped_size =
      std::min<int64_t>(qelu::LoadU16(data + 8), static_cast<int64_t>(section_bytes.size()));
  std::vector<uint8_t> file(kRawOffset, 0);
  file.insert(file.end(), section_bytes.begin(), section_bytes.end());
  qelu::ArchiveSection section;
  section.InstallerFileSize = static_cast<int64_t>(file.size());
  section.PointerToRawData = kRawOffset;

  qelu::DataPartPlan plan;
  if (qelu::PlanDataPart(header, settings, section, mapped_size, &plan) != qelu::ArchiveCode::kOk) {
    return 0;
  }
  Check(plan.Have >= 0);
  if (plan.InSection) {
    Check(header.DataStart + plan.Have <= mapped_size);
  } else {
    Check(plan.Have <= header.DataSize);
    Check(plan.FileOffset + plan.Have <= section.InstallerFileSize);
  }

  const uint8_t* part = nullptr;
  std::vector<uint8_t> assembled;
  if (plan.InSection && plan.Have >= header.DataSize) {
    part = section_bytes.data() + header.DataStart;
  } else {
    assembled.assign(static_cast<size_t>(header.DataSize), 0);
    if (plan.InSection) {
      std::memcpy(assembled.data(), section_bytes.data() + header.DataStart,
                  static_cast<size_t>(plan.Have));
    } else {
      qelu::MemoryByteSource source(file.data(), static_cast<int64_t>(file.size()));
      Check(source.ReadAt(plan.FileOffset, assembled.data(), plan.Have));
    }
    part = assembled.data();
  }
  // A checksum that matches, so that the fuzzer need not find one.
  header.DataChecksum = qelu::ArchiveChecksum(part, header.DataSize);

  qelu::ByteBuffer expanded;
  const uint8_t* records = nullptr;
  int64_t records_size = 0;
  if (qelu::CheckDataPart(part, header, settings, &expanded, &records, &records_size) !=
      qelu::ArchiveCode::kOk) {
    return 0;
  }
  qelu::FileRecordCursor cursor{records, records_size, 0};
  for (int i = 0; i < count; ++i) {
    qelu::FileRecord record;
    if (qelu::ReadFileRecord(header, i, cursor, &record) != qelu::ArchiveCode::kOk) break;
    Check(cursor.Position <= cursor.Size);
    Check(record.Content >= records &&
          record.Content + record.ContentSize <= records + cursor.Position);
    // Extraction reads the whole content.
    (void)qelu::ArchiveChecksum(record.Content, record.ContentSize);
  }
  return 0;
}
