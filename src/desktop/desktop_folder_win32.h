#pragma once
// A folder of the product's own on the desktop, which receives its desktop links, with the icon
// that the folder's Desktop.ini gives it.
#include "core/run_win32.h"
#include "core/string.h"
#include "desktop/directory_variables.h"

namespace qelu {

inline constexpr char kDesktopFolderIniName[] = "Desktop.ini";
inline constexpr char kDesktopFolderIconName[] = "Desktop Icon.ico";

// Makes the folder name on the desktop (of all users or of the current user) with its parents and
// lists it and its Desktop.ini for removal. When icon_bytes holds an icon file, writes it as
// "Desktop Icon.ico" into icon_directory, names it in Desktop.ini and lists it for removal; the
// shell reads Desktop.ini only in a folder marked as a system folder. A folder or icon that cannot
// be made leaves its paragraph in the records' failure report; the folder's path is returned all
// the same.
String PrepareDesktopFolder(DirectoryVariables& folders, const String& name, bool all_users,
                            const String& icon_bytes, const String& icon_directory,
                            RunRecords& records);

}  // namespace qelu
