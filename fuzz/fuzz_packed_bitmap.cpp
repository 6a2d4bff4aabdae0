// The background picture's parser. Whatever it accepts, drawing may read: the header, the colour
// table and every pixel row (or the stated run-length bytes). Those reads are made here from the
// fuzzer's own buffer, which ends exactly where the input does, so that a picture accepted with
// bytes missing is caught by the address sanitizer. The saved .BMP file must load to the same
// picture again.
#include <cstddef>
#include <cstdint>

#include "core/little_endian.h"
#include "ui/packed_bitmap.h"

namespace {

volatile uint8_t sink;

void Touch(const uint8_t* p, int64_t n) {
  uint8_t x = 0;
  for (int64_t i = 0; i < n; ++i) x ^= p[i];
  sink = x;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qelu::PackedBitmap bitmap;
  if (!qelu::LoadPackedBitmap(data, static_cast<int64_t>(size), &bitmap)) {
    if (bitmap.Present() || !bitmap.Bytes.IsEmpty()) __builtin_trap();
    return 0;
  }
  if (bitmap.Bytes.Length() != static_cast<int>(size) || bitmap.BitsOffset > bitmap.Bytes.Length())
    __builtin_trap();
  Touch(data, bitmap.BitsOffset);
  const bool info = qelu::LoadU32(data) == 40;
  const uint32_t compression = info ? qelu::LoadU32(data + 16) : 0;
  if (compression == 1 || compression == 2) {
    Touch(data + bitmap.BitsOffset, qelu::LoadU32(data + 20));
  } else {
    const int64_t row_bytes = (int64_t{bitmap.Width} * bitmap.BitCount + 31) / 32 * 4;
    for (int32_t row = 0; row < bitmap.RowCount(); ++row) {
      Touch(data + bitmap.BitsOffset + row * row_bytes, row_bytes);
    }
  }

  const qelu::String file = qelu::BitmapFileBytes(bitmap);
  qelu::PackedBitmap again;
  if (!qelu::LoadBitmapFileBytes(reinterpret_cast<const uint8_t*>(file.c_str()), file.Length(),
                                 &again) ||
      again.Bytes != bitmap.Bytes || again.BitsOffset != bitmap.BitsOffset) {
    __builtin_trap();
  }
  return 0;
}
