#pragma once
// The folders that an uninstallation never removes, whatever their spelling: a drive or share
// root, the Windows, system and program-files directories, the shell's special folders, and any
// folder that holds one of these. An emptied desktop is still the desktop.
#include "core/containers.h"
#include "core/path_identity_win32.h"
#include "core/string.h"

namespace qelu {

class ProtectedFolders {
 public:
  // Asks the system for its folders once.
  ProtectedFolders();
  bool Contains(const String& path) const;

 private:
  struct Folder {
    String FullPath;
    DirectoryIdentity Identity;
    bool Identified = false;
  };

  // Each system folder and every directory above it.
  Vector<Folder> folders_;
};

QELU_TYPE_NAME(ProtectedFolders::Folder);

}  // namespace qelu
