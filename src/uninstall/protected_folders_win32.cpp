/*
 * Gathers each system folder and every directory above it once, with its full path and, when one
 * can be read, its directory identity. Contains then calls a path protected when its full path
 * text or its identity matches an entry. A path of three characters or fewer, or one naming a root
 * or nothing, is protected without a lookup.
 */
#include "uninstall/protected_folders_win32.h"

#include <utility>

#include "core/file_system_win32.h"
#include "core/path.h"
#include "desktop/directory_variables_win32.h"

namespace qelu {

ProtectedFolders::ProtectedFolders() {
  DirectoryVariables& variables = SystemDirectoryVariables();
  for (const String& system_folder :
       {WindowsDirectory(), SystemDirectory(), variables.ProgramsDir(), variables.CommonDir(),
        variables.FontDir(), variables.DesktopDir(), variables.DesktopAllDir(),
        variables.DocumentDir(), variables.DocumentAllDir(), variables.FavoritesDir(),
        variables.FavoritesAllDir(), variables.StartMenuDir(), variables.StartMenuAllDir(),
        variables.SMProgramsDir(), variables.SMProgramsAllDir(), variables.StartupDir(),
        variables.StartupAllDir(), variables.AppDataDir(), variables.Temp()}) {
    String folder = FullPathName(system_folder);
    // Up to the root, which Contains refuses on its own.
    while (folder.Length() > 3) {
      Folder& entry = folders_.AddNew();
      entry.FullPath = folder;
      entry.Identified = DirectoryIdentityOf(folder, entry.Identity);
      String parent = DirectoryPart(folder);
      DropTrailingBackslash(parent);
      // A parent that is no shorter than the folder means DirectoryPart made no progress, and
      // stopping here keeps the loop from running forever.
      if (parent.Length() >= folder.Length()) break;
      folder = std::move(parent);
    }
  }
}

bool ProtectedFolders::Contains(const String& path) const {
  if (path.Length() <= 3 || NamesRootOrNothing(path)) return true;
  const String full = FullPathName(path);
  DirectoryIdentity identity;
  // The identity lets another spelling of the same directory match. A folder without an identity
  // is compared only by its path text.
  const bool identified = DirectoryIdentityOf(full, identity);
  for (const Folder& folder : folders_) {
    if (full.Compare(folder.FullPath, Case::kIgnore) == 0 ||
        (identified && folder.Identified && identity == folder.Identity)) {
      return true;
    }
  }
  return false;
}

}  // namespace qelu
