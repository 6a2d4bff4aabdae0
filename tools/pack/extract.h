#pragma once
// Unpacking an installer's files on any system.
#include <filesystem>
#include <optional>
#include <string>

#include "product.h"

namespace qelu::pack {

// The relative host path of a record's FileName (backslashes become folders), or nullopt when the
// name would leave the target folder: absolute, with a drive or stream colon, or with a ".."
// component.
std::optional<std::filesystem::path> RelativeExtractPath(const String& file_name);

// Writes each file's content to dir joined with its FileName, in record order (a later record of
// the same name replaces an earlier one). Refuses, before writing anything, when any name would
// leave dir. Throws PackError.
void ExtractFiles(const PackProduct& product, const std::filesystem::path& dir);

}  // namespace qelu::pack
