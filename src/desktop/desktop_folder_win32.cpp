/*
 * Makes a desktop folder for the product, optionally with an icon shown through its Desktop.ini.
 * PrepareDesktopFolder builds the path under the chosen desktop, creates it, lists the folder and
 * its Desktop.ini for removal, then writes the icon file and hands it to GiveFolderIcon, which
 * fills Desktop.ini and sets the attributes.
 */
#include "desktop/desktop_folder_win32.h"

#include <windows.h>

#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/run_win32.h"

namespace qelu {
namespace {

constexpr char kShellClassInfo[] = ".ShellClassInfo";

// Desktop.ini naming the icon; hidden and marked as the system's, as the shell's own are.
void GiveFolderIcon(const String& folder, const String& icon, UninstallList& removals) {
  const String ini = JoinPath(folder, kDesktopFolderIniName);
  (void)WritePrivateProfileStringA(kShellClassInfo, "IconFile", icon.c_str(), ini.c_str());
  (void)WritePrivateProfileStringA(kShellClassInfo, "IconIndex", "0", ini.c_str());
  // Only the icon is listed here; Desktop.ini was already listed by PrepareDesktopFolder.
  removals.Add(icon, UninstallEntryKind::File);
  (void)ChangeAttributes(folder, FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_SYSTEM);
  // The ini gets hidden and system; the folder gets only system, which is what makes the shell
  // read Desktop.ini.
  constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  (void)ChangeAttributes(ini, kHiddenSystem, kHiddenSystem);
}

}  // namespace

String PrepareDesktopFolder(DirectoryVariables& folders, const String& name, bool all_users,
                            const String& icon_bytes, const String& icon_directory,
                            RunRecords& records) {
  const String folder = JoinPath(all_users ? folders.DesktopAllDir() : folders.DesktopDir(), name);
  // A failure is reported but does not stop the steps below.
  if (!CreateDirectoryChain(folder)) {
    ReportFailure(records, "Failed to create directory %s: %s\r\n", {folder, LastErrorText()});
  }
  // Listed whether or not an icon follows, and even when creating the folder failed.
  records.Removals.Add(JoinPath(folder, kDesktopFolderIniName), UninstallEntryKind::File);
  records.Removals.Add(folder, UninstallEntryKind::Directory);
  // No icon bytes: the folder stays without Desktop.ini content.
  if (icon_bytes.IsEmpty()) return folder;
  const String icon = JoinPath(icon_directory, kDesktopFolderIconName);
  if (WriteWholeFile(icon, icon_bytes)) {
    GiveFolderIcon(folder, icon, records.Removals);
  } else {
    ReportFailure(records, "Failed to create Desktop shortcut folder icon \"%s\"\r\n", {icon});
  }
  return folder;
}

}  // namespace qelu
