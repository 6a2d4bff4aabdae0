#pragma once
// How far the uninstaller's removals reach, judged on the path texts: an emptied directory takes
// its parents with it only while they lie inside the product's own folder, and the uninstaller
// file is known by the command line the product's key carries.
#include "core/containers.h"
#include "core/string.h"

namespace qelu {

// path lies below directory (not directory itself), letter case ignored and trailing backslashes
// of either disregarded.
bool IsInsideDirectory(const String& path, const String& directory);

// The folders among folders that directory lies inside, nearest first: of the folders the
// installation made, those that only its installation directory can have filled.
Vector<String> FoldersAbove(const Vector<String>& folders, const String& directory);

// The file that an icon location names: a path, optionally in double quotes, optionally followed
// by a comma and the icon's index.
String IconFilePath(const String& icon_location);

// The installed uninstaller's path from the key's "UninstallString" (the path, a space and the
// arguments for key_name); empty when the command line does not end in those arguments.
String InstalledUninstallerPath(const String& uninstall_string, const String& key_name);

}  // namespace qelu
