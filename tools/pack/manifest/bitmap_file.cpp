/*
 * Converts between a .bmp file and the packed bitmap the archive stores. BitsOffset finds where
 * the pixels begin in a packed bitmap. PackedBitmapOfFile accepts a file only when its stored
 * pixel offset equals that value, so FileOfPackedBitmap, which recomputes the offset, gives back
 * the same header fields.
 */
#include "tools/pack/manifest/bitmap_file.h"

#include "core/little_endian.h"

namespace qelu::pack {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint16_t kBitmapSignature = 19778;  // "BM"
constexpr uint32_t kBitfields = 3;

// Where the pixel bits start in a packed bitmap, as the installer computes it; 0 when it does not
// know the header.
uint64_t BitsOffset(const std::vector<uint8_t>& packed) {
  if (packed.size() <= 12) return 0;
  const uint32_t header = LoadU32(packed.data());
  if (header == 12) {
    const uint16_t bit_count = LoadU16(&packed[10]);
    // Core header: 12 bytes plus a 3-byte entry per colour, with 2^bit_count entries below 16
    // bits; at 8 bits that is 12 + 768 = 780.
    return 12 + (bit_count < 16 ? (uint64_t{1} << bit_count) : 0) * 3;
  }
  if (header == 40 && packed.size() >= 40) {
    const uint16_t bit_count = LoadU16(&packed[14]);
    uint64_t entries = LoadU32(&packed[32]);
    // A count of 0 means the full table below 16 bits: 8 bits gives 40 + 256 * 4 = 1064, while 24
    // bits gives 40.
    if (entries == 0 && bit_count < 16) entries = uint64_t{1} << bit_count;
    // With bitfields compression three 4-byte masks follow the header, hence 52.
    return (LoadU32(&packed[16]) == kBitfields ? 52 : 40) + entries * 4;
  }
  return 0;
}

}  // namespace

std::optional<std::vector<uint8_t>> PackedBitmapOfFile(const std::vector<uint8_t>& file,
                                                       std::string* why) {
  if (file.size() < kFileHeaderSize + 12 || LoadU16(file.data()) != kBitmapSignature) {
    *why = "not a .bmp file";
    return std::nullopt;
  }
  std::vector<uint8_t> packed(file.begin() + kFileHeaderSize, file.end());
  const uint64_t bits = BitsOffset(packed);
  if (bits == 0) {
    *why = "the picture needs a Windows 3 bitmap header (BITMAPINFOHEADER or BITMAPCOREHEADER)";
    return std::nullopt;
  }
  // The file's offset must equal the computed one plus 14, and the pixels may not start past the
  // end of the data.
  if (LoadU32(&file[10]) != bits + kFileHeaderSize || bits > packed.size()) {
    *why = "the pixels do not follow the colour table directly";
    return std::nullopt;
  }
  return packed;
}

std::vector<uint8_t> FileOfPackedBitmap(const std::vector<uint8_t>& packed) {
  std::vector<uint8_t> file(kFileHeaderSize, 0);
  StoreU16(file.data(), kBitmapSignature);
  StoreU32(&file[2], packed.size() + kFileHeaderSize);
  // The reserved bytes stay zero.
  StoreU32(&file[10], BitsOffset(packed) + kFileHeaderSize);
  file.insert(file.end(), packed.begin(), packed.end());
  return file;
}

}  // namespace qelu::pack
