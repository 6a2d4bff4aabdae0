#pragma once
// What a path names, as opposed to how it is spelled: "C:\\", "C:\\." and "C:\\Windows\\.\\" name
// a root and a directory as surely as "C:\\" and "C:\\Windows", and so do "\\\\?\\C:\\", a short
// 8.3 name or an administrative share. Whole-tree removals judge paths with these before they
// touch anything.
#include "core/string.h"

namespace qelu {

// The full path (GetFullPathNameA: relative parts resolved, "." and ".." collapsed) without
// trailing backslashes, except the one of a drive root. "\\?\" and "\\.\" in front of a drive
// path are dropped and "\\?\UNC\" becomes "\\". Empty when the path is blank, names a device or
// volume by some other name, or cannot be resolved.
String FullPathName(const String& path);
// A drive root, a UNC share root, or a path that cannot be resolved.
bool NamesRootOrNothing(const String& path);
// Both name the same directory: the same full path with letter case ignored, or, where the
// system can tell, the same directory on the same volume.
bool NamesSameDirectory(const String& a, const String& b);

// Volume serial number and file index of an existing directory. Windows 9x cannot open a
// directory, and then only the spelling can be compared.
struct DirectoryIdentity {
  unsigned long Volume = 0;
  unsigned long IndexHigh = 0;
  unsigned long IndexLow = 0;
  bool operator==(const DirectoryIdentity&) const = default;
};
// False where the system cannot tell (no such directory, no numbers on its file system).
bool DirectoryIdentityOf(const String& path, DirectoryIdentity& identity);

}  // namespace qelu
