/*
 * Path rules judged on the text alone, with no file system consulted. They decide containment, the
 * folders above a directory, the file behind an icon location and the uninstaller behind a command
 * line.
 */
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
  // inner must be at least two characters longer than outer, so that it holds the separator and
  // one more character. "C:\P\S" passes for "C:\P". The backslash check turns away "C:\Product
  // Two".
  return !outer.IsEmpty() && inner.Length() > outer.Length() + 1 &&
         inner.Compare(outer, Case::kIgnore, outer.Length()) == 0 &&
         inner[outer.Length()] == '\\';
}

Vector<String> FoldersAbove(const Vector<String>& folders, const String& directory) {
  Vector<String> above;
  for (const String& folder : folders) {
    if (IsInsideDirectory(directory, folder)) above.Add(folder);
  }
  above.Sort([](const String& a, const String& b) { return b.Length() - a.Length(); });
  return above;
}

String IconFilePath(const String& icon_location) {
  String path = icon_location;
  path.Trim();
  if (path.FirstIs('"')) return path.ExtractQuoted('"', 0);
  const int comma = path.FindCharBackward(',');
  if (comma < 0) return path;
  // A comma that a file name holds is no index.
  int digit = comma + 1;
  if (digit < path.Length() && path[digit] == '-') ++digit;
  if (digit == path.Length()) return path;
  for (int i = digit; i < path.Length(); ++i) {
    if (path[i] < '0' || path[i] > '9') return path;
  }
  path.Truncate(comma);
  path.TrimRight();
  return path;
}

String InstalledUninstallerPath(const String& uninstall_string, const String& key_name) {
  String path = uninstall_string;
  const String arguments = String(" ") + UninstallCommandArguments(key_name);
  // A command line that does not end in exactly a space and this key's arguments, letter case
  // ignored, gives an empty path.
  if (!path.RemoveSuffixIgnoreCase(arguments.c_str())) return String();
  // The key holds the path in quotes, so that a path with blanks reads as one program.
  path.TrimUnquoteTrim();
  return path;
}

}  // namespace qelu
