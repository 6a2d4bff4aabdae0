#pragma once
// The background picture: a device-independent bitmap in the packed form (header, colour table and
// pixel bits in one block, without the file header of a .BMP file), as the archive carries it and
// as the uninstaller reads it back from "Installer Background.BMP".
#include <cstdint>

#include "core/string.h"

namespace qelu {

inline constexpr char kBackgroundBitmapFileName[] = "Installer Background.BMP";
inline constexpr int kBitmapFileHeaderSize = 14;

struct PackedBitmap {
  String Bytes;  // the whole block; empty: no picture
  int32_t Width = 0;
  int32_t Height = 0;  // as the header gives it: negative for rows stored from the top down
  uint16_t BitCount = 0;
  int64_t BitsOffset = 0;  // where the pixel bits start within Bytes

  // Only a block that passed every check of LoadPackedBitmap has a width.
  bool Present() const { return Width > 0; }
  int32_t RowCount() const { return Height < 0 ? -Height : Height; }
  const uint8_t* Header() const { return reinterpret_cast<const uint8_t*>(Bytes.c_str()); }
  const uint8_t* Bits() const { return Header() + BitsOffset; }
};

// Takes a copy of the block when it is a picture that can be drawn without reading past its end:
// a core (12-byte) or info (40-byte) header that the block holds whole, with bit fields when the
// compression asks for them, a positive width and a height other than zero, a known bit count and
// compression, and the colour table and every pixel row within the block. Anything else leaves
// *bitmap empty and returns false.
bool LoadPackedBitmap(const uint8_t* block, int64_t size, PackedBitmap* bitmap);

// As LoadPackedBitmap, for the bytes of a .BMP file: its 14-byte file header comes first.
bool LoadBitmapFileBytes(const uint8_t* file, int64_t size, PackedBitmap* bitmap);

// The .BMP file of a loaded picture: the 14-byte file header ("BM", block size + 14, two zero
// words, bits offset + 14) and the block.
String BitmapFileBytes(const PackedBitmap& bitmap);

}  // namespace qelu
