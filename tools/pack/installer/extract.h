#pragma once
// Unpacking an installer's files on any system.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/pack/product.h"

namespace qelu::pack {

// The relative host path of a record's FileName (backslashes become folders), or nullopt when the
// name would leave the target folder: absolute, with a drive or stream colon, or with a ".."
// component.
std::optional<std::filesystem::path> RelativeExtractPath(const String& file_name);

// The relative host path of each file, in record order: RelativeExtractPath of its name, except
// that a name an earlier record already took (letter case ignored, as on Windows) gets " (2)", "
// (3)"... before its extension, so that no record's content replaces another's. nullopt where the
// name would leave the target folder.
std::vector<std::optional<std::filesystem::path>> ExtractPaths(const std::vector<PackFile>& files);

// Writes each file's content to dir joined with its path from ExtractPaths. Refuses, before writing
// anything, when any name would leave dir. Throws PackError.
void ExtractFiles(const PackProduct& product, const std::filesystem::path& dir);

}  // namespace qelu::pack
