#include "tools/pack/installer/extract.h"

#include <set>

#include "tools/pack/installer/file_bytes.h"
#include "tools/pack/manifest/ansi_text.h"
#include "tools/pack/manifest/manifest_path.h"
#include "tools/pack/manifest/target_name.h"
#include "tools/pack/pack_error.h"

namespace qelu::pack {

std::optional<std::filesystem::path> RelativeExtractPath(const String& file_name) {
  const std::string name =
      AnsiToUtf8(std::string(file_name.c_str(), static_cast<size_t>(file_name.Length())));
  // A stream colon has no place on the host either.
  if (name.empty() || name.find(':') != std::string::npos || WhyNameLeavesItsFolder(name)) {
    return std::nullopt;
  }
  std::filesystem::path path;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    const std::string component = name.substr(start, end - start);
    if (!component.empty() && component != ".") path /= PathFromUtf8(component);
    start = end + 1;
  }
  if (path.empty()) return std::nullopt;
  return path;
}

namespace {

std::string FoldedKey(const std::filesystem::path& path) {
  std::string key = Utf8GenericName(path);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace

std::vector<std::optional<std::filesystem::path>> ExtractPaths(const std::vector<PackFile>& files) {
  std::vector<std::optional<std::filesystem::path>> paths;
  std::set<std::string> taken;
  for (const PackFile& file : files) {
    std::optional<std::filesystem::path> path = RelativeExtractPath(file.Record.FileName);
    if (path) {
      const std::filesystem::path name = *path;
      for (int n = 2; !taken.insert(FoldedKey(*path)).second; ++n) {
        path = name.parent_path() / PathFromUtf8(Utf8Name(name.stem()) + " (" + std::to_string(n) +
                                                 ")" + Utf8Name(name.extension()));
      }
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

void ExtractFiles(const PackProduct& product, const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> targets;
  std::string refused;
  const std::vector<std::optional<std::filesystem::path>> paths = ExtractPaths(product.Files);
  for (size_t i = 0; i < paths.size(); ++i) {
    if (!paths[i]) {
      refused += "\n  " + AnsiToUtf8(product.Files[i].Record.FileName.c_str());
      continue;
    }
    targets.push_back(dir / *paths[i]);
  }
  if (!refused.empty()) {
    throw PackError("refusing to extract names that would leave " + Utf8Name(dir) + ":" + refused);
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    std::error_code error;
    std::filesystem::create_directories(targets[i].parent_path(), error);
    WriteFileAtomically(targets[i], product.Files[i].Content);
  }
}

}  // namespace qelu::pack
