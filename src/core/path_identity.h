#pragma once
// What a path names, as opposed to how it is spelled: "C:\\", "C:\\." and "C:\\Windows\\.\\" name
// a root and a directory as surely as "C:\\" and "C:\\Windows". Whole-tree removals judge paths
// with these before they touch anything.
#include "core/string.h"

namespace qelu {

// The full path (GetFullPathNameA: relative parts resolved, "." and ".." collapsed) without
// trailing backslashes, except the one of a drive root. Empty when the path is blank or cannot
// be resolved.
String FullPathName(const String& path);
// A drive root, a UNC share root, or a path that cannot be resolved.
bool NamesRootOrNothing(const String& path);
// Both name the same directory, letter case ignored.
bool NamesSameDirectory(const String& a, const String& b);

}  // namespace qelu
