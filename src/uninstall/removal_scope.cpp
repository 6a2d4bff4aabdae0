#include "uninstall/removal_scope.h"

#include "uninstall/uninstall_key_values.h"

namespace qelu {
namespace {

String WithoutTrailingBackslashes(const String& path) {
  String trimmed = path;
  trimmed.Trim();
  while (trimmed.LastIs('\\')) trimmed.DropLast(1);
  return trimmed;
}

}  // namespace

bool IsInsideDirectory(const String& path, const String& directory) {
  const String inner = WithoutTrailingBackslashes(path);
  const String outer = WithoutTrailingBackslashes(directory);
  return !outer.IsEmpty() && inner.Length() > outer.Length() + 1 &&
         inner.Compare(outer, Case::kIgnore, outer.Length()) == 0 &&
         inner[outer.Length()] == '\\';
}

String InstalledUninstallerPath(const String& uninstall_string, const String& key_name) {
  String path = uninstall_string;
  const String arguments = String(" ") + UninstallCommandArguments(key_name);
  if (!path.RemoveSuffixIgnoreCase(arguments.c_str())) return String();
  // The key holds the path in quotes, so that a path with blanks reads as one program.
  path.TrimUnquoteTrim();
  return path;
}

}  // namespace qelu
