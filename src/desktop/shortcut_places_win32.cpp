/*
 * Builds each link's path from the desktop or start-menu folder that the directory variables name,
 * then saves the link through CreateShellLink. The start-menu path may also save a second copy in
 * the current user's folder, but it reports only the first link's result and error.
 */
#include "desktop/shortcut_places_win32.h"

#include <windows.h>

#include "core/path.h"
#include "core/windows_version_win32.h"

namespace qelu {

bool CreateDesktopLink(DirectoryVariables& folders, const String& name, const LinkTarget& link,
                       bool all_users, String& link_path) {
  link_path = JoinPath(all_users ? folders.DesktopAllDir() : folders.DesktopDir(), name);
  return CreateShellLink(link_path, link);
}

bool CreateStartMenuLink(DirectoryVariables& folders, const String& relative_path,
                         const LinkTarget& link, bool all_users, StartMenuLinks& links) {
  const String first =
      JoinPath(all_users ? folders.SMProgramsAllDir() : folders.SMProgramsDir(), relative_path);
  links.First = first;
  links.Second.Clear();
  const bool made = CreateShellLink(links.First, link);
  if (!all_users || !IsWindows95Or98()) return made;
  String second = JoinPath(folders.SMProgramsDir(), relative_path);
  if (second.Compare(first, Case::kIgnore) == 0) return made;
  // The second save would overwrite the thread's last error, so the first link's error is kept
  // here and restored after it.
  const DWORD first_error = GetLastError();
  (void)CreateShellLink(second, link);
  SetLastError(first_error);
  links.Second = second;
  return made;
}

}  // namespace qelu
