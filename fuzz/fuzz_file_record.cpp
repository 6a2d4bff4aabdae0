// The file-record reader over a data part. The input starts with a count (one byte, at most 16)
// and that many u32 content sizes; the rest is the data part, read record by record until the
// first refusal.
#include <cstddef>
#include <cstdint>

#include "archive/archive_codes.h"
#include "archive/file_record.h"
#include "core/little_endian.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int count = data[0] % 17;
  if (size < 1 + 4 * static_cast<size_t>(count)) return 0;
  qelu::ArchiveHeader header;
  header.FileCount = count;
  header.FileSizes.SetSize(count);
  for (int i = 0; i < count; ++i) header.FileSizes[i] = qelu::LoadU32(data + 1 + 4 * i);
  const size_t start = 1 + 4 * static_cast<size_t>(count);
  qelu::FileRecordCursor cursor{data + start, static_cast<int64_t>(size - start), 0};
  for (int i = 0; i < count; ++i) {
    qelu::FileRecord record;
    if (qelu::ReadFileRecord(header, i, cursor, &record) != qelu::ArchiveCode::kOk) break;
    if (cursor.Position > cursor.Size) __builtin_trap();
  }
  return 0;
}
