#include "uninstall/protected_folders_win32.h"

#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/path_identity_win32.h"
#include "desktop/directory_variables_win32.h"

namespace qelu {

ProtectedFolders::ProtectedFolders() {
  DirectoryVariables& variables = SystemDirectoryVariables();
  for (String folder :
       {WindowsDirectory(), SystemDirectory(), variables.ProgramsDir(), variables.CommonDir(),
        variables.FontDir(), variables.DesktopDir(), variables.DesktopAllDir(),
        variables.DocumentDir(), variables.DocumentAllDir(), variables.FavoritesDir(),
        variables.FavoritesAllDir(), variables.StartMenuDir(), variables.StartMenuAllDir(),
        variables.SMProgramsDir(), variables.SMProgramsAllDir(), variables.StartupDir(),
        variables.StartupAllDir(), variables.AppDataDir(), variables.Temp()}) {
    folder = FullPathName(folder);
    // Up to the root, which Contains refuses on its own.
    while (folder.Length() > 3) {
      folders_.Add(folder);
      String parent = DirectoryPart(folder);
      DropTrailingBackslash(parent);
      if (parent.Length() >= folder.Length()) break;
      folder = std::move(parent);
    }
  }
}

bool ProtectedFolders::Contains(const String& path) const {
  if (path.Length() <= 3 || NamesRootOrNothing(path)) return true;
  for (const String& folder : folders_) {
    if (NamesSameDirectory(path, folder)) return true;
  }
  return false;
}

}  // namespace qelu
