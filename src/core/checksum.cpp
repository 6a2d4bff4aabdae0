#include "core/checksum.h"

#include "core/little_endian.h"

namespace qelu {

uint32_t ArchiveChecksum(const void* data, int64_t length) {
  uint32_t sum = 0x79E2BC9D;
  if (data == nullptr || length <= 0) return sum;
  const auto* bytes = static_cast<const uint8_t*>(data);
  const int64_t words = length / 4;
  // Four independent sums keep the adds from waiting on each other; wrap-around makes the order
  // of the additions irrelevant.
  uint32_t lanes[4] = {0, 0, 0, 0};
  int64_t i = 0;
  for (; i + 4 <= words; i += 4) {
    for (int lane = 0; lane < 4; ++lane) lanes[lane] += LoadU32(bytes + 4 * (i + lane));
  }
  for (; i < words; ++i) sum += LoadU32(bytes + 4 * i);
  sum += lanes[0] + lanes[1] + lanes[2] + lanes[3];
  for (int64_t j = words * 4; j < length; ++j) {
    sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bytes[j])));
  }
  return sum + static_cast<uint32_t>(length);
}

}  // namespace qelu
