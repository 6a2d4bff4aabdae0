/*
 * Checks a packed device-independent bitmap before keeping it. It reads either a 12-byte core
 * header or a 40-byte info header, then finds where the colour table ends and the pixel bits
 * begin. A picture is kept only when every byte that drawing reads lies within the block. The two
 * file functions add or strip the 14-byte .BMP file header around that same check.
 */
#include "ui/packed_bitmap.h"

#include <cstdint>

#include "core/little_endian.h"

namespace qelu {
namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
// Pixel bits for bit fields start at 52, after the three 4-byte masks.
constexpr uint32_t kBitFieldsHeaderSize = 52;  // the info header and its three colour masks
constexpr uint16_t kBitmapSignature = 19778;   // "BM"

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

bool KnownBitCount(uint16_t bit_count) {
  switch (bit_count) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

// Bytes of the pixel bits that drawing reads: whole rows of uncompressed pixels, each padded to a
// multiple of 4 bytes, or the run-length data whose size the header states (GDI reads no further
// than that). -1 for a picture that cannot be drawn.
int64_t PixelBytes(int64_t width, int64_t rows, uint16_t bit_count, uint32_t compression,
                   uint32_t image_size, bool top_down, int64_t available) {
  // Only RGB and bit fields reach the row arithmetic; run-length data is sized by its header.
  switch (compression) {
    case kRgb:
      break;
    case kBitFields:
      if (bit_count != 16 && bit_count != 32) return -1;
      break;
    case kRle8:
    case kRle4:
      // RLE8 must be 8-bit and RLE4 4-bit, rows must run bottom-up, and the size must be stated.
      // The caller still checks that size against the block.
      if (bit_count != (compression == kRle8 ? 8 : 4) || top_down || image_size == 0) return -1;
      return image_size;
    default:
      return -1;
  }
  // Rows are padded to 4 bytes: 2 pixels at 24 bits give (48 + 31) / 32 * 4 = 8 bytes, and 33
  // pixels at 1 bit also give 8.
  const int64_t row_bytes = (width * bit_count + 31) / 32 * 4;
  // Either factor beyond the block already rules the picture out, and keeps the product in range.
  if (row_bytes > available || rows > available) return -1;
  return row_bytes * rows;
}

}  // namespace

bool LoadPackedBitmap(const uint8_t* block, int64_t size, PackedBitmap* bitmap) {
  *bitmap = PackedBitmap();
  // More than 12 bytes are required: a 12-byte block could hold a core header but no pixels.
  if (block == nullptr || size <= 12 || size > kMaxStringBlock) return false;
  const uint32_t header_size = LoadU32(block);
  int64_t width = 0;
  int64_t height = 0;
  uint16_t bit_count = 0;
  int64_t entries = 0;
  int64_t entry_size = 0;
  int64_t table_start = header_size;
  uint32_t compression = kRgb;
  uint32_t image_size = 0;
  // Core fields are unsigned 16-bit values, so a core picture always runs bottom-up; its bit count
  // follows the planes word at offset 10.
  if (header_size == kCoreHeaderSize) {
    width = LoadU16(block + 4);
    height = LoadU16(block + 6);
    bit_count = LoadU16(block + 10);
    entry_size = 3;
    // Entries are 2^bit count below 16 bits, for example 16 three-byte entries at 4 bits, and
    // there is no table from 16 bits up.
    entries = bit_count < 16 ? int64_t{1} << bit_count : 0;
  } else if (header_size == kInfoHeaderSize && size >= kInfoHeaderSize) {
    // Width and height are signed 32-bit values; a negative height means rows run top-down.
    width = static_cast<int32_t>(LoadU32(block + 4));
    height = static_cast<int32_t>(LoadU32(block + 8));
    bit_count = LoadU16(block + 14);
    compression = LoadU32(block + 16);
    image_size = LoadU32(block + 20);
    entry_size = 4;
    // The colour count is read as 32 bits into an int64_t, so even 2^32 - 1 four-byte entries do
    // not overflow.
    entries = LoadU32(block + 32);
    // A zero count means the full table below 16 bits: 256 entries at 8 bits, 1024 bytes.
    if (entries == 0 && bit_count < 16) entries = int64_t{1} << bit_count;
    if (compression == kBitFields) table_start = kBitFieldsHeaderSize;
  } else {
    return false;
  }
  // Testing table_start against size rejects an info header whose bit-field masks the block does
  // not hold.
  if (width <= 0 || height == 0 || !KnownBitCount(bit_count) || table_start > size) return false;
  const int64_t bits_offset = table_start + entries * entry_size;
  if (bits_offset > size) return false;
  // Negating in 64 bits keeps INT32_MIN from overflowing; its 2^31 rows then exceed any block.
  const int64_t rows = height < 0 ? -height : height;
  const int64_t pixel_bytes =
      PixelBytes(width, rows, bit_count, compression, image_size, height < 0, size - bits_offset);
  // Run-length sizes come from the header unchecked, so this comparison is what keeps them within
  // the block.
  if (pixel_bytes < 0 || pixel_bytes > size - bits_offset) return false;

  // The whole block is copied, including any bytes past the pixel bits.
  bitmap->Bytes.Assign(reinterpret_cast<const char*>(block), static_cast<int>(size));
  bitmap->Width = static_cast<int32_t>(width);
  bitmap->Height = static_cast<int32_t>(height);
  bitmap->BitCount = bit_count;
  bitmap->BitsOffset = bits_offset;
  return true;
}

bool LoadBitmapFileBytes(const uint8_t* file, int64_t size, PackedBitmap* bitmap) {
  // The file must hold more than its 14-byte header and start with the signature.
  if (file == nullptr || size <= kBitmapFileHeaderSize || LoadU16(file) != kBitmapSignature) {
    *bitmap = PackedBitmap();
    return false;
  }
  return LoadPackedBitmap(file + kBitmapFileHeaderSize, size - kBitmapFileHeaderSize, bitmap);
}

String BitmapFileBytes(const PackedBitmap& bitmap) {
  uint8_t header[kBitmapFileHeaderSize] = {};
  StoreU16(header, kBitmapSignature);
  // The file size counts the header. Bytes 6 to 9 stay zero from the initializer.
  StoreU32(header + 2, static_cast<uint32_t>(bitmap.Bytes.Length() + kBitmapFileHeaderSize));
  // The bits offset is shifted by the same 14 bytes, so that it counts from the start of the file.
  StoreU32(header + 10, static_cast<uint32_t>(bitmap.BitsOffset + kBitmapFileHeaderSize));
  String file(reinterpret_cast<const char*>(header), kBitmapFileHeaderSize);
  file.Append(bitmap.Bytes);
  return file;
}

}  // namespace qelu
