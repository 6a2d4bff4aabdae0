#pragma once
// The files that one entry of the manifest's "files" list names: a single file, a folder (its
// subfolders when asked) or a pattern ("payload/**/*.dll"), less what the excludes name. A product
// of thousands of files is then a few lines, and the order is the same on every machine.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qelu::pack {

struct SourceFile {
  std::filesystem::path Path;
  // The path below the folder or below the pattern's fixed leading folders, with '/' separators.
  std::string RelativeName;
};

// Whether source is a pattern rather than the name of one file or folder.
bool IsSourcePattern(std::string_view source);

// Matches a path against a pattern, both with '/' or '\' separators: '*' is any run of characters
// within one component, '?' any one character, and a component "**" any number of components (none
// too).
// Letter case counts, as on the packing machine's file system.
bool MatchesPathPattern(std::string_view pattern, std::string_view path);

// Whether an exclude pattern takes out a relative name: a pattern with a separator is matched
// against the whole name, one without against each component (so "*.pdb" drops those files
// anywhere and ".svn" drops those folders).
bool IsExcluded(const std::vector<std::string>& excludes, std::string_view relative_name);

struct ExpandedSource {
  bool IsFolderOrPattern = false;
  // Regular files only (symbolic links followed), sorted by RelativeName byte by byte.
  std::vector<SourceFile> Files;
};

// The files of a folder or pattern source (relative to base), less the excludes; a source that is
// neither comes back with IsFolderOrPattern false and no files, to be read as one file. Throws
// PackError when a folder cannot be listed.
ExpandedSource ExpandSource(const std::string& source, const std::filesystem::path& base,
                            bool recursive, const std::vector<std::string>& excludes);

}  // namespace qelu::pack
