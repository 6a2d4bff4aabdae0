/*
 * Takes Windows path text apart and puts it together without touching the file system. A backslash
 * separates directories, a leading "X:" names a drive, and a leading double backslash marks a
 * network path. SeparatorPositionWithin holds the single rule for splitting off the directory: the
 * last backslash, or failing that the drive colon. TextBeforeSeparator keeps that colon, and a
 * root backslash after it, with the directory. Comparisons ignore case, and FoldedPath resolves
 * "." and ".." on the text alone.
 */
#include "core/path.h"

#include <algorithm>

namespace qelu {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Only an ASCII letter and a colon are needed, so "C:" with nothing after it counts.
bool StartsWithDrive(const String& path) {
  return path.Length() >= 2 && IsAsciiLetter(path.c_str()[0]) && path.c_str()[1] == ':';
}

bool StartsWithDriveRoot(const String& path) {
  return StartsWithDrive(path) && path.Length() >= 3 && path.c_str()[2] == '\\';
}

// The separator rule over the first `limit` characters.
int SeparatorPositionWithin(const String& path, int limit) {
  if (limit <= 0) return -1;
  // Only the first limit characters are searched, so a backslash past the limit is never chosen.
  // The colon is taken only when there is no backslash, and only if it lies before the limit.
  const int backslash = path.FindCharBackward('\\', limit - 1);
  if (backslash >= 0) return backslash;
  const int colon = path.FindChar(':');
  return colon < limit ? colon : -1;
}

String TextBeforeSeparator(const String& path, int separator) {
  if (separator < 0) return String();
  const char* text = path.c_str();
  // The drive's ':' and a root backslash right after it belong to the directory.
  const bool keep = text[separator] == ':' || (separator > 0 && text[separator - 1] == ':');
  // For "C:\name" the separator at 2 follows ':', so "C:\" is kept. For "C:name" the separator is
  // the ':' itself, giving "C:". For "C:\dir\name" the result is "C:\dir", without its backslash.
  return path.Middle(0, keep ? separator + 1 : separator);
}

String TrimmedWithoutTrailingBackslash(const String& path) {
  String copy = path;
  copy.Trim();
  copy.DropLastIf('\\');
  return copy;
}

}  // namespace

void DropTrailingBackslash(String& directory) {
  const int length = directory.Length();
  // A lone "\" or a drive root such as "C:\" keeps its backslash, because without it the text
  // would no longer name a root.
  const bool bare_root = length == 1 || (length == 3 && directory.c_str()[1] == ':');
  if (!bare_root) directory.DropLastIf('\\');
}

int DirectorySeparatorPosition(const String& path) {
  return SeparatorPositionWithin(path, path.Length());
}

// Only the text before the first ';' is searched, so in "C:\a\b.txt;x\y" the split stays at 4.
int SpecificationLineSeparatorPosition(const String& line) {
  const int semicolon = line.FindChar(';');
  return SeparatorPositionWithin(line, semicolon >= 0 ? semicolon : line.Length());
}

int FileNameStart(const String& path) {
  const int backslash = path.FindCharBackward('\\');
  if (backslash >= 0) return backslash + 1;
  const int colon = path.FindChar(':');
  return colon >= 0 ? colon + 1 : 0;
}

int ExtensionDotPosition(const String& path) {
  // Returns -1 when the last dot belongs to a directory name or there is no dot at all. In "name"
  // both searches give -1, and -1 > -1 is false.
  const int dot = path.FindCharBackward('.');
  return dot > path.FindCharBackward('\\') ? dot : -1;
}

String DirectoryPart(const String& path) {
  return TextBeforeSeparator(path, DirectorySeparatorPosition(path));
}

String SpecificationLineDirectoryPart(const String& line) {
  return TextBeforeSeparator(line, SpecificationLineSeparatorPosition(line));
}

String DirectoryPartWithSeparator(const String& path) {
  // Unlike DirectoryPart, this keeps the trailing backslash and ignores a drive colon, so "C:x"
  // gives an empty string.
  return path.Middle(0, path.FindCharBackward('\\') + 1);
}

String FileNamePart(const String& path) { return path.Middle(FileNameStart(path)); }

String DrivePart(const String& path) {
  if (!StartsWithDrive(path)) return String();
  return path.Middle(0, StartsWithDriveRoot(path) ? 3 : 2);
}

char DriveLetter(const String& path) {
  if (!StartsWithDrive(path)) return 0;
  const char letter = path.c_str()[0];
  // IsAsciiLetter has already passed, so only lowercase letters are at or above 'a'.
  return letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

bool RemoveExtension(String& path) {
  const int dot = ExtensionDotPosition(path);
  if (dot < 0) return false;
  path.Truncate(dot);
  return true;
}

void RemoveDirectoryPart(String& path) { path.DropFirst(FileNameStart(path)); }

bool AddExtension(String& path, const char* extension) {
  if (path.IsBlank() || ExtensionDotPosition(path) >= 0) return false;
  // A dot is added when the extension lacks one, and on its own when the extension is null. "x"
  // with "txt" or with ".txt" gives "x.txt".
  if (!extension || extension[0] != '.') path.Append('.');
  if (extension) path.Append(extension);
  return true;
}

bool SplitPath(const String& path, String& directory, String& name) {
  int start = path.FindCharBackward('\\') + 1;
  // With no backslash, a drive prefix still splits: "C:name" gives "C:" and "name". Returns false
  // when nothing follows the directory, as in "C:\dir\".
  if (start == 0 && path.Length() >= 2 && path.c_str()[1] == ':') start = 2;
  directory = path.Middle(0, start);
  name = path.Middle(start);
  return !name.IsEmpty();
}

String SplitOffDirectory(String& path) {
  String directory = path.CutOut(0, FileNameStart(path));
  const int length = directory.Length();
  // The backslash after a drive colon stays: "C:\a.txt" gives "C:\", while "C:\d\a.txt" gives
  // "C:\d". path is left holding only the name.
  if (directory.LastIs('\\') && !(length >= 2 && directory.c_str()[length - 2] == ':')) {
    directory.DropLast(1);
  }
  return directory;
}

String JoinPath(const String& directory, const String& name) {
  if (directory.IsEmpty()) return name;
  if (name.IsEmpty()) return directory;
  String joined = directory;
  // The parts are joined by exactly one backslash, and by none after a drive colon. "C:" and "x"
  // give "C:x"; "C:\d\" and "\x" give "C:\d\x".
  if (name.FirstIs('\\')) {
    joined.DropLastIf('\\');
  } else if (!joined.LastIs('\\') && !joined.LastIs(':')) {
    joined.Append('\\');
  }
  joined.Append(name);
  return joined;
}

bool IsAbsolutePath(const String& path) {
  String text = path;
  text.TrimLeft();
  return text.StartsWith("\\\\") || StartsWithDriveRoot(text);
}

bool MakeAbsolute(String& path, const String& base) {
  // path is trimmed in place even when false is returned.
  path.Trim();
  String root = base;
  root.TrimLeft();
  if (path.IsEmpty() || path.StartsWith("\\\\")) return false;
  // A base that is only rooted, such as "\dir", is enough for a relative path. A rooted path,
  // however, needs a base with a drive to borrow it from.
  if (!IsAbsolutePath(root) && !root.FirstIs('\\')) return false;
  if (path.FirstIs('\\')) {
    if (!StartsWithDrive(root)) return false;
    path.Insert(0, root.Middle(0, 2).c_str());
    return true;
  }
  if (StartsWithDriveRoot(path)) return false;
  String directory = root;
  if (!directory.LastIs('\\')) directory.Append('\\');
  if (StartsWithDrive(path)) {
    // "X:name" is relative to a directory on drive X: the base's directory without its drive.
    if (StartsWithDrive(directory)) directory.DropFirst(2);
    // With base "C:\work" and path "D:a", the directory "\work\" goes after "D:", giving
    // "D:\work\a".
    path.Insert(2, directory.c_str());
  } else {
    path.Insert(0, directory.c_str());
  }
  return true;
}

bool IsValidFileName(const String& name, unsigned flags) {
  String text = name;
  if (flags & kValidTrim) text.Trim();
  text.Unquote('"');
  if (text.IsEmpty()) return false;
  // The drive prefix is skipped so that its colon is not rejected. The backslash is in none of the
  // sets, so a whole path can pass.
  if (StartsWithDrive(text)) text.DropFirst(2);
  // kValidAllowWildcards takes precedence and lets both '*' and '?' through; kValidAllowStar lets
  // only '*' through.
  const char* forbidden = (flags & kValidAllowWildcards) ? "/\"<>|:;"
                          : (flags & kValidAllowStar)    ? "/\"<>|?:;"
                                                         : "/\"<>|*?:;";
  return text.FindFirstOf(forbidden) < 0;
}

bool IsSameDirectory(const String& a, const String& b) {
  return TrimmedWithoutTrailingBackslash(a).Compare(TrimmedWithoutTrailingBackslash(b),
                                                    Case::kIgnore) == 0;
}

bool IsSamePath(const String& a, const String& b) {
  String left = a;
  String right = b;
  // Unlike IsSameDirectory, whitespace is not trimmed here.
  left.TrimRightChar('\\');
  right.TrimRightChar('\\');
  return left.Compare(right, Case::kIgnore) == 0;
}

String FoldedPath(const String& path) {
  String folded;
  // The root prefix is copied first, and a later ".." never removes it.
  if (path.StartsWith("\\\\")) {
    folded = "\\\\";
  } else if (StartsWithDriveRoot(path)) {
    folded = path.Middle(0, 3);
  } else if (path.FirstIs('\\')) {
    folded = "\\";
  }
  const int start = folded.Length();
  // Each backslash-separated part is visited, including an empty one at the end. Empty parts and
  // "." are dropped, so "C:\a\b\..\.\c" gives "C:\a\c".
  for (int begin = start; begin <= path.Length();) {
    int end = path.FindChar('\\', begin);
    if (end < 0) end = path.Length();
    const String part = path.Middle(begin, end - begin);
    begin = end + 1;
    if (part.IsEmpty() || part.Compare(".") == 0) continue;
    if (part.Compare("..") == 0) {
      // Cuts back to the last backslash but never into the prefix: "C:\a" followed by ".." becomes
      // "C:\". On a relative path a leading ".." has nothing to remove and vanishes, so
      // "a\..\..\b" gives "b".
      folded.Truncate(std::max(start, folded.FindCharBackward('\\')));
      continue;
    }
    if (folded.Length() > start) folded.Append('\\');
    folded.Append(part);
  }
  return folded;
}

}  // namespace qelu
