/*
 * Tests which packed bitmaps load and which are refused. The accepted layouts carry just enough
 * bytes for their table and rows. Each refused block breaks one check and must leave the result
 * empty. A last test checks the file form, byte by byte, against the authoring tool's and then
 * loads it back.
 */
#include "ui/packed_bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/pack/manifest/bitmap_file.h"
#include "ui/bitmaps_test_support.h"

namespace qelu {
namespace {

using test::CoreHeader;
using test::InfoHeader;

std::vector<uint8_t> WithBytes(std::vector<uint8_t> block, size_t extra) {
  // The filler bytes stand for the colour table and pixel bits, whose values the loader never
  // inspects.
  block.resize(block.size() + extra, 0x5A);
  return block;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> block, size_t size) {
  block.resize(size);
  return block;
}

struct GoodCase {
  const char* Name;
  std::vector<uint8_t> Block;
  int32_t Width, Height;
  uint16_t BitCount;
  int64_t BitsOffset;
};

TEST(PackedBitmap, LoadsEveryDrawableLayout) {
  // Each case gives exactly the bytes needed.
  const GoodCase cases[] = {
      // 2 x 2 at 24 bits: rows of 6 bytes padded to 8.
      {"info 24-bit", WithBytes(InfoHeader(2, 2, 24), 16), 2, 2, 24, 40},
      {"info top-down", WithBytes(InfoHeader(2, -2, 24), 16), 2, -2, 24, 40},
      // 8 bits without a colour count: 256 entries of 4 bytes.
      {"info 8-bit full table", WithBytes(InfoHeader(4, 1, 8), 1024 + 4), 4, 1, 8, 40 + 1024},
      {"info 8-bit 3 colours", WithBytes(InfoHeader(4, 1, 8, 0, 3), 12 + 4), 4, 1, 8, 40 + 12},
      {"info 1-bit", WithBytes(InfoHeader(33, 2, 1), 8 + 16), 33, 2, 1, 48},
      // Bit fields: three masks after the 40 bytes; 16-bit rows of 2 pixels are 4 bytes.
      {"bit fields", WithBytes(InfoHeader(2, 3, 16, 3), 12 + 12), 2, 3, 16, 52},
      {"run lengths", WithBytes(InfoHeader(8, 8, 8, 1, 0, 20), 1024 + 20), 8, 8, 8, 40 + 1024},
      // Core: 3-byte entries, 2^bit count of them below 16 bits.
      {"core 4-bit", WithBytes(CoreHeader(3, 2, 4), 48 + 8), 3, 2, 4, 12 + 48},
      {"core 24-bit", WithBytes(CoreHeader(1, 1, 24), 4), 1, 1, 24, 12},
  };
  for (const GoodCase& c : cases) {
    PackedBitmap bitmap;
    EXPECT_TRUE(LoadPackedBitmap(c.Block.data(), c.Block.size(), &bitmap)) << c.Name;
    EXPECT_EQ(bitmap.Width, c.Width) << c.Name;
    EXPECT_EQ(bitmap.Height, c.Height) << c.Name;
    EXPECT_EQ(bitmap.BitCount, c.BitCount) << c.Name;
    EXPECT_EQ(bitmap.BitsOffset, c.BitsOffset) << c.Name;
    // The whole block is kept, and its length must match.
    EXPECT_EQ(bitmap.Bytes.Length(), static_cast<int>(c.Block.size())) << c.Name;
    EXPECT_TRUE(bitmap.Present()) << c.Name;
  }
}

struct BadCase {
  const char* Name;
  std::vector<uint8_t> Block;
};

TEST(PackedBitmap, RefusesWhatCannotBeDrawnWithoutReadingPastTheBlock) {
  // Each case falls just short of, or just beyond, what the loader accepts.
  const BadCase cases[] = {
      {"12 bytes", Truncated(CoreHeader(1, 1, 24), 12)},
      {"header size 108", [] {
         // Even with bytes to spare, only header sizes 12 and 40 are read.
         std::vector<uint8_t> b = WithBytes(InfoHeader(1, 1, 24), 200);
         StoreU32(b.data(), 108);
         return b;
       }()},
      // Fields past byte 12 would be read from beyond the block.
      {"info header cut short", Truncated(InfoHeader(1, 1, 24), 20)},
      {"bit-field masks missing", WithBytes(InfoHeader(1, 1, 32, 3), 8)},
      {"zero width", WithBytes(InfoHeader(0, 1, 24), 4)},
      {"negative width", WithBytes(InfoHeader(-1, 1, 24), 4)},
      {"zero height", WithBytes(InfoHeader(1, 0, 24), 4)},
      {"zero core height", WithBytes(CoreHeader(1, 0, 24), 4)},
      {"bit count 0", WithBytes(InfoHeader(1, 1, 0), 4)},
      {"bit count 7", WithBytes(InfoHeader(1, 1, 7), 4 + 512)},
      {"colour table past the end", WithBytes(InfoHeader(1, 1, 8), 1023)},
      {"colour count past the end", WithBytes(InfoHeader(1, 1, 24, 0, 0x40000000), 8)},
      {"colour count of 2^32 - 1", WithBytes(InfoHeader(1, 1, 24, 0, 0xFFFFFFFF), 8)},
      {"core table past the end", WithBytes(CoreHeader(1, 1, 8), 767)},
      {"last pixel row short", WithBytes(InfoHeader(2, 2, 24), 15)},
      {"rows beyond any block", WithBytes(InfoHeader(0x7FFFFFFF, 0x7FFFFFFF, 32), 64)},
      {"most negative height", WithBytes(InfoHeader(1, INT32_MIN, 24), 64)},
      {"unknown compression", WithBytes(InfoHeader(1, 1, 24, 4), 64)},
      {"bit fields at 24 bits", WithBytes(InfoHeader(1, 1, 24, 3), 64)},
      {"run lengths without their size", WithBytes(InfoHeader(8, 8, 8, 1), 1024 + 64)},
      {"run lengths past the end", WithBytes(InfoHeader(8, 8, 8, 1, 0, 65), 1024 + 64)},
      {"run lengths top-down", WithBytes(InfoHeader(8, -8, 8, 1, 0, 20), 1024 + 20)},
      {"4-bit runs at 8 bits", WithBytes(InfoHeader(8, 8, 8, 2, 0, 20), 1024 + 20)},
  };
  for (const BadCase& c : cases) {
    PackedBitmap bitmap;
    EXPECT_FALSE(LoadPackedBitmap(c.Block.data(), c.Block.size(), &bitmap)) << c.Name;
    EXPECT_FALSE(bitmap.Present()) << c.Name;
    EXPECT_TRUE(bitmap.Bytes.IsEmpty()) << c.Name;
  }
}

TEST(PackedBitmap, SavedFileCarriesTheFileHeaderAndLoadsAgain) {
  // Two colours: the bits start at 40 + 2 * 4 = 48, or 62 in the file.
  const std::vector<uint8_t> block = WithBytes(InfoHeader(4, 1, 8, 0, 2), 8 + 4);
  PackedBitmap bitmap;
  ASSERT_TRUE(LoadPackedBitmap(block.data(), block.size(), &bitmap));
  const String file = BitmapFileBytes(bitmap);
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.c_str());
  ASSERT_EQ(file.Length(), static_cast<int>(block.size()) + 14);
  EXPECT_EQ(LoadU16(bytes), 19778);
  EXPECT_EQ(LoadU32(bytes + 2), block.size() + 14);
  // Bytes 6 to 9 are the two zero words.
  EXPECT_EQ(LoadU32(bytes + 6), 0u);
  EXPECT_EQ(LoadU32(bytes + 10), 40u + 8 + 14);
  EXPECT_EQ(std::vector<uint8_t>(bytes + 14, bytes + file.Length()), block);

  // The authoring tool writes the same file for the same block.
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + file.Length()), pack::FileOfPackedBitmap(block));

  PackedBitmap again;
  ASSERT_TRUE(LoadBitmapFileBytes(bytes, file.Length(), &again));
  EXPECT_EQ(again.Bytes, bitmap.Bytes);
  EXPECT_EQ(again.BitsOffset, bitmap.BitsOffset);

  String not_bmp = file;
  // Changing the first byte breaks the "BM" signature.
  not_bmp[0] = 'X';
  EXPECT_FALSE(LoadBitmapFileBytes(reinterpret_cast<const uint8_t*>(not_bmp.c_str()),
                                   not_bmp.Length(), &again));
  EXPECT_FALSE(again.Present());
  // A header with no block after it is refused, since the size must exceed 14.
  EXPECT_FALSE(LoadBitmapFileBytes(bytes, 14, &again));
}

}  // namespace
}  // namespace qelu
