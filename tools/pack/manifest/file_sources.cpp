/*
 * Expands one manifest "files" source into a sorted list of files on disk. A source without '*' or
 * '?' is either a folder, walked one level or all levels deep, or is left to the caller as a
 * single file. A pattern is split into components: its leading components without a wildcard name
 * the folder to walk from, and the rest is matched against each relative name the walk finds.
 * Matching goes component by component, with "**" trying every number of skipped components and
 * '*' backtracking within one component. The excludes are then applied to each relative name, and
 * sorting makes the result independent of the file system's listing order.
 */
#include "tools/pack/manifest/file_sources.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "tools/pack/manifest/manifest_path.h"
#include "tools/pack/pack_error.h"

namespace qelu::pack {
namespace {

constexpr std::string_view kAnyFolders = "**";

// Splits on both '/' and '\' and drops empty components, so "/x//y/" gives {"x", "y"}; the loop
// runs to start == size so that the last component is taken, e.g. "a/b" pushes "a", then "b", then
// stops at start 4.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsPathSeparator(path[end])) ++end;
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool MatchesComponent(std::string_view pattern, std::string_view text) {
  // The last '*' seen and where its run began in text: a mismatch widens that run by one.
  size_t p = 0, t = 0, star = std::string_view::npos, star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_text = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Both spans are already split into components, so '*' never crosses a separator.
bool MatchesComponents(std::span<const std::string_view> pattern,
                       std::span<const std::string_view> path) {
  if (pattern.empty()) return path.empty();
  if (pattern[0] == kAnyFolders) {
    for (size_t skip = 0; skip <= path.size(); ++skip) {
      if (MatchesComponents(pattern.subspan(1), path.subspan(skip))) return true;
    }
    return false;
  }
  return !path.empty() && MatchesComponent(pattern[0], path[0]) &&
         MatchesComponents(pattern.subspan(1), path.subspan(1));
}

// The files below root whose relative names pass keep, at most max_depth folders down (-1: any).
template <class Keep>
std::vector<SourceFile> ListFiles(const std::filesystem::path& root, int max_depth, Keep keep) {
  std::vector<SourceFile> files;
  std::error_code error;
  auto fail = [&] { throw PackError("cannot list " + Utf8Name(root) + ": " + error.message()); };
  // The error-code constructor makes a missing or unreadable root an empty list rather than an
  // exception.
  std::filesystem::recursive_directory_iterator it(root, error), end;
  if (error) return files;  // no such folder: nothing matches
  for (; it != end; it.increment(error)) {
    if (error) fail();
    // Depth 0 is the root's own entries; stopping descent into folders at max_depth means 0 lists
    // only the root's direct files and 1 also its subfolders' files.
    if (max_depth >= 0 && it.depth() >= max_depth) it.disable_recursion_pending();
    if (!it->is_regular_file(error)) continue;
    // The name relative to the walk's root, with '/' separators, is what patterns and excludes are
    // matched against.
    std::string relative = Utf8GenericName(it->path().lexically_relative(root));
    if (keep(relative)) files.push_back({it->path(), std::move(relative)});
  }
  // A failed increment can also end the loop, and its error is reported here.
  if (error) fail();
  // Byte-wise order by relative name, so the same tree gives the same list whatever order the file
  // system lists it in.
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) {
    return a.RelativeName < b.RelativeName;
  });
  return files;
}

}  // namespace

bool IsSourcePattern(std::string_view source) {
  return source.find_first_of("*?") != std::string_view::npos;
}

bool MatchesPathPattern(std::string_view pattern, std::string_view path) {
  const std::vector<std::string_view> p = Components(pattern);
  const std::vector<std::string_view> t = Components(path);
  return MatchesComponents(p, t);
}

bool IsExcluded(const std::vector<std::string>& excludes, std::string_view relative_name) {
  for (const std::string& exclude : excludes) {
    if (std::any_of(exclude.begin(), exclude.end(), IsPathSeparator)) {
      if (MatchesPathPattern(exclude, relative_name)) return true;
      continue;
    }
    // A component pattern also matches folder names, so every file below a matching folder is
    // dropped.
    for (std::string_view component : Components(relative_name)) {
      if (MatchesComponent(exclude, component)) return true;
    }
  }
  return false;
}

ExpandedSource ExpandSource(const std::string& source, const std::filesystem::path& base,
                            bool recursive, const std::vector<std::string>& excludes) {
  ExpandedSource expanded;
  const std::filesystem::path given = PathFromManifest(source);
  const std::filesystem::path full = given.is_absolute() ? given : base / given;
  auto kept = [&](const std::string& relative) { return !IsExcluded(excludes, relative); };
  if (!IsSourcePattern(source)) {
    // A file, or nothing at all, comes back with IsFolderOrPattern false for the caller to read as
    // one file.
    if (!std::filesystem::is_directory(full)) return expanded;
    expanded.IsFolderOrPattern = true;
    expanded.Files = ListFiles(full, recursive ? -1 : 0, kept);
    return expanded;
  }
  expanded.IsFolderOrPattern = true;
  // The leading components without a wildcard name the folder that the walk starts from.
  const std::vector<std::string_view> parts = Components(source);
  const auto first_wild = std::find_if(parts.begin(), parts.end(), IsSourcePattern);
  // An absolute pattern starts from its root ("/", "C:/", "//server/"), whose name ("C:",
  // "server") is the first component.
  std::filesystem::path root = given.is_absolute() ? given.root_path() : base;
  auto part = parts.begin() + (given.is_absolute() && given.has_root_name() ? 1 : 0);
  for (; part != first_wild; ++part) root /= PathFromManifest(*part);
  std::string rest;
  // The components from the first wildcard on are rejoined with '/' and matched against names
  // relative to root.
  for (auto part = first_wild; part != parts.end(); ++part) {
    if (!rest.empty()) rest += '/';
    rest += *part;
  }
  const bool any_depth = std::find(first_wild, parts.end(), kAnyFolders) != parts.end();
  const int depth = any_depth ? -1 : static_cast<int>(parts.end() - first_wild) - 1;
  expanded.Files = ListFiles(root, depth, [&](const std::string& relative) {
    return MatchesPathPattern(rest, relative) && kept(relative);
  });
  return expanded;
}

}  // namespace qelu::pack
