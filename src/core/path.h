#pragma once
// Windows path texts taken apart and put together without touching the file system. The separator
// is the backslash, a drive is an ASCII letter and a colon, and paths compare without regard to
// ASCII letter case.
#include "core/string.h"

namespace qelu {

// The last backslash; without one, the first ':'; -1 when there is neither.
int DirectorySeparatorPosition(const String& path);
// One past the last backslash; without one, one past the first ':'; 0 otherwise.
int FileNameStart(const String& path);
// The last '.' after the last backslash, or -1.
int ExtensionDotPosition(const String& path);

// The text before the directory separator. A separator that is the drive's ':' or follows it
// stays: "C:\x" gives "C:\", "C:x" gives "C:". Empty when there is no separator.
String DirectoryPart(const String& path);
// A line of a deletion list names several specifications separated by ';', and only the first one
// carries the directory that all of them share: its separator is looked for before the first ';'
// only. Ordinary paths use DirectoryPart, so a folder whose name holds ';' keeps its directory.
int SpecificationLineSeparatorPosition(const String& line);
String SpecificationLineDirectoryPart(const String& line);

// The text up to and including the last backslash; empty without one.
String DirectoryPartWithSeparator(const String& path);
String FileNamePart(const String& path);
// "X:" or "X:\" for a text that starts with a drive; empty otherwise.
String DrivePart(const String& path);
// The upper-case drive letter, or 0.
char DriveLetter(const String& path);

// Cuts the extension with its dot; false when there is none.
bool RemoveExtension(String& path);
// Keeps only the file-name part.
void RemoveDirectoryPart(String& path);
// False when the text is blank or already has an extension; a missing dot is supplied.
bool AddExtension(String& path, const char* extension);
// Directory values carry no trailing backslash, except a bare root: "C:\" without it would name the
// current directory of drive C.
void DropTrailingBackslash(String& directory);
// At the last backslash (the directory keeps it), else after a drive's ':'; otherwise the whole
// text is the name. False when the name comes out empty.
bool SplitPath(const String& path, String& directory, String& name);
// Moves the directory out of path, which keeps the file name. The directory loses its trailing
// backslash unless that follows a ':'.
String SplitOffDirectory(String& path);
String JoinPath(const String& directory, const String& name);

// After leading whitespace: "\\" or a letter, ':' and a backslash.
bool IsAbsolutePath(const String& path);
// Trims path and puts base in front of it where it is relative; true when path changed. Paths
// starting with "\\" and "X:\" are left alone, "\dir" takes the base's drive, "X:dir" takes the
// base's directory after its own drive.
bool MakeAbsolute(String& path, const String& base);

// Flag word of IsValidFileName.
enum ValidNameFlags : unsigned {
  kValidAllowStar = 0x1,
  kValidAllowWildcards = 0x2,  // '*' and '?'
  kValidTrim = 0x4,
};
// A name without the characters / " < > | * ? : ; (a drive's ':' is allowed), after one pair of
// enclosing double quotes is removed. Backslashes are allowed: the text may be a relative path.
bool IsValidFileName(const String& name, unsigned flags = 0);

// Trimmed, one trailing backslash removed, compared without regard to case.
bool IsSameDirectory(const String& a, const String& b);
// Every trailing backslash removed, compared without regard to case.
bool IsSamePath(const String& a, const String& b);

// The path as the file system reads it: runs of backslashes fold into one, "." parts go and ".."
// takes the part before it away, never the start ("X:\", the "\\" of a network path or a leading
// backslash). No trailing backslash remains after a part, so "C:\\", "C:\." and "C:\x\.." all
// give "C:\".
String FoldedPath(const String& path);

}  // namespace qelu
