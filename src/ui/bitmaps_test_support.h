#pragma once
// Packed bitmaps for the tests: a 24-bit picture whose pixels have known colours, and the headers
// that damaged pictures are made from.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/little_endian.h"

namespace qelu::test {

// A 40-byte info header; the rest of the block is the caller's.
inline std::vector<uint8_t> InfoHeader(int32_t width, int32_t height, uint16_t bit_count,
                                       uint32_t compression = 0, uint32_t colours_used = 0,
                                       uint32_t image_size = 0) {
  std::vector<uint8_t> block(40, 0);
  StoreU32(&block[0], 40);
  StoreU32(&block[4], static_cast<uint32_t>(width));
  StoreU32(&block[8], static_cast<uint32_t>(height));
  StoreU16(&block[12], 1);
  StoreU16(&block[14], bit_count);
  StoreU32(&block[16], compression);
  StoreU32(&block[20], image_size);
  StoreU32(&block[32], colours_used);
  return block;
}

// A 12-byte core header.
inline std::vector<uint8_t> CoreHeader(uint16_t width, uint16_t height, uint16_t bit_count) {
  std::vector<uint8_t> block(12, 0);
  StoreU32(&block[0], 12);
  StoreU16(&block[4], width);
  StoreU16(&block[6], height);
  StoreU16(&block[8], 1);
  StoreU16(&block[10], bit_count);
  return block;
}

// A bottom-up 24-bit picture; colour(x, y) gives 0x00BBGGRR of the pixel at x, y counted from the
// top left.
inline std::vector<uint8_t> Picture24(int width, int height,
                                      const std::function<uint32_t(int, int)>& colour) {
  std::vector<uint8_t> block = InfoHeader(width, height, 24);
  const int row_bytes = (width * 3 + 3) / 4 * 4;
  for (int row = 0; row < height; ++row) {
    const int y = height - 1 - row;
    std::vector<uint8_t> line(row_bytes, 0);
    for (int x = 0; x < width; ++x) {
      const uint32_t c = colour(x, y);
      line[x * 3] = static_cast<uint8_t>(c >> 16);
      line[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
      line[x * 3 + 2] = static_cast<uint8_t>(c);
    }
    block.insert(block.end(), line.begin(), line.end());
  }
  return block;
}

}  // namespace qelu::test
