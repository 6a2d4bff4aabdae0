#include "tools/pack/manifest/manifest_path.h"

#include <algorithm>

namespace qelu::pack {

// Built from UTF-8 explicitly: a path made from a plain string is read in the system's code page
// on Windows.
std::filesystem::path PathFromManifest(std::string_view text) {
  std::u8string utf8(text.begin(), text.end());
  std::replace(utf8.begin(), utf8.end(), u8'\\', u8'/');
  return std::filesystem::path(utf8);
}

std::string Utf8GenericName(const std::filesystem::path& path) {
  const std::u8string utf8 = path.generic_u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace qelu::pack
