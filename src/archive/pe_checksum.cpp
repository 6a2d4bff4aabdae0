#include "archive/pe_checksum.h"

#include "archive/pe_section.h"
#include "core/checksum.h"
#include "core/little_endian.h"

namespace qelu {
namespace {

// What byte position contributed to ArchiveChecksum: within the whole words its place in the
// little-endian word, after them its sign-extended value.
uint32_t ByteContribution(const uint8_t* file, int64_t length, int64_t position) {
  const uint8_t byte = file[position];
  if (position < length / 4 * 4) return uint32_t{byte} << (8 * (position % 4));
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte)));
}

}  // namespace

uint32_t StubChecksum(const uint8_t* file, int64_t length) {
  uint32_t sum = ArchiveChecksum(file, length);
  if (file == nullptr || length < kPeOffsetField + 2) return sum;
  const int64_t pe = LoadU16(file + kPeOffsetField);
  const struct {
    int64_t Offset;
    int64_t Size;
  } skipped[] = {{pe + kPeChecksumField, 4},
                 {pe + kSecurityDirectoryField, kSecurityDirectorySize}};
  // The sum wraps around, so taking a byte out is subtracting what it added.
  for (const auto& field : skipped) {
    if (field.Offset + field.Size > length) continue;
    for (int64_t i = field.Offset; i < field.Offset + field.Size; ++i) {
      sum -= ByteContribution(file, length, i);
    }
  }
  return sum;
}

uint32_t PeImageChecksum(const uint8_t* file, int64_t length, uint32_t pe_offset) {
  const int64_t field = int64_t{pe_offset} + kPeChecksumField;
  auto byte_at = [&](int64_t i) -> uint32_t {
    return i >= length || (i >= field && i < field + 4) ? 0 : file[i];
  };
  uint32_t sum = 0;
  for (int64_t i = 0; i < length; i += 2) {
    sum += byte_at(i) | byte_at(i + 1) << 8;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return (sum & 0xFFFF) + static_cast<uint32_t>(length);
}

}  // namespace qelu
