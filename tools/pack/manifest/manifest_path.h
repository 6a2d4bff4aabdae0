#pragma once
// Paths as the manifest writes them and as the archive names files: UTF-8 text, with '/' or '\'
// between folders on every system, so that one manifest names the same files wherever it is built.
#include <filesystem>
#include <string>
#include <string_view>

namespace qelu::pack {

// Whether c separates folders in a path of the manifest.
constexpr bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// The path that UTF-8 text names as it is (a path from the command line).
std::filesystem::path PathFromUtf8(std::string_view text);

// The path that a manifest's UTF-8 text names, '\' separating folders on every system.
std::filesystem::path PathFromManifest(std::string_view text);

// A path as UTF-8 text as the system writes it, for messages.
std::string Utf8Name(const std::filesystem::path& path);

// A path as UTF-8 text with '/' separators (a file's name on disk, a relative name below a folder).
std::string Utf8GenericName(const std::filesystem::path& path);

}  // namespace qelu::pack
