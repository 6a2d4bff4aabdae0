#include "extract.h"

#include "ansi_text.h"
#include "file_bytes.h"
#include "pack_error.h"

namespace qelu::pack {

std::optional<std::filesystem::path> RelativeExtractPath(const String& file_name) {
  const std::string name =
      AnsiToUtf8(std::string(file_name.c_str(), static_cast<size_t>(file_name.Length())));
  if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos) {
    return std::nullopt;
  }
  std::filesystem::path path;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    const std::string component = name.substr(start, end - start);
    if (component == "..") return std::nullopt;
    if (!component.empty() && component != ".") path /= component;
    start = end + 1;
  }
  if (path.empty()) return std::nullopt;
  return path;
}

void ExtractFiles(const PackProduct& product, const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> targets;
  std::string refused;
  for (const PackFile& file : product.Files) {
    const std::optional<std::filesystem::path> relative = RelativeExtractPath(file.Record.FileName);
    if (!relative) {
      refused += "\n  " + AnsiToUtf8(file.Record.FileName.c_str());
      continue;
    }
    targets.push_back(dir / *relative);
  }
  if (!refused.empty()) {
    throw PackError("refusing to extract names that would leave " + dir.string() + ":" + refused);
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    std::error_code error;
    std::filesystem::create_directories(targets[i].parent_path(), error);
    WriteFileAtomically(targets[i], product.Files[i].Content);
  }
}

}  // namespace qelu::pack
