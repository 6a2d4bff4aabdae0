#pragma once
// Where links go: the desktop and the programs folder of the start menu, of the current user or of
// all users, as the directory variables name those folders.
#include "core/string.h"
#include "desktop/directory_variables.h"
#include "desktop/shell_link_win32.h"

namespace qelu {

// A link on the desktop, at name (which may hold sub-folders); link_path receives the file saved.
bool CreateDesktopLink(DirectoryVariables& folders, const String& name, const LinkTarget& link,
                       bool all_users, String& link_path);

// The files of one start-menu link.
struct StartMenuLinks {
  String First;
  // The current user's copy of a link for all users on Windows 95 and 98; empty without one.
  String Second;
};

// A link at relative_path below the programs folder. Windows 95 and 98 do not show the all-users
// programs folder to every user, so there a link for all users also goes into the current user's
// programs folder, unless that is the same folder. The result is the first link's, and the thread's
// last error is that link's.
bool CreateStartMenuLink(DirectoryVariables& folders, const String& relative_path,
                         const LinkTarget& link, bool all_users, StartMenuLinks& links);

}  // namespace qelu
