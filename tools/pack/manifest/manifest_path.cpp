#include "tools/pack/manifest/manifest_path.h"

#include <algorithm>

namespace qelu::pack {

// Built from UTF-8 explicitly: a path made from a plain string is read in the system's code page
// on Windows.
std::filesystem::path PathFromUtf8(std::string_view text) {
  // Windows' own separator, so that a message names the path as Windows writes it.
  return std::filesystem::path(std::u8string(text.begin(), text.end())).make_preferred();
}

std::filesystem::path PathFromManifest(std::string_view text) {
  std::string generic(text);
  std::replace(generic.begin(), generic.end(), '\\', '/');
  return PathFromUtf8(generic);
}

std::string Utf8Name(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::string Utf8GenericName(const std::filesystem::path& path) {
  const std::u8string utf8 = path.generic_u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace qelu::pack
