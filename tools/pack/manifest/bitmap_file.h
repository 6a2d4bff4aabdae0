#pragma once
// The background picture: authors give a .bmp file; the archive holds the packed bitmap (the
// file without its 14-byte file header), which the installer draws and saves again as a .bmp.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qelu::pack {

// The packed bitmap of a .bmp file; nullopt with *why when the installer could not draw it.
std::optional<std::vector<uint8_t>> PackedBitmapOfFile(const std::vector<uint8_t>& file,
                                                       std::string* why);

// The .bmp file of a packed bitmap, with the file header the installer writes.
std::vector<uint8_t> FileOfPackedBitmap(const std::vector<uint8_t>& packed);

}  // namespace qelu::pack
