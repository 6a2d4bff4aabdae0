#pragma once
// The uninstaller: started with /u:"name", it removes the product that the Uninstall key of that
// name describes, with what the installation left in the key and in Uninstall.DAT.
#include "core/containers.h"
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// What the self-removal needs to know after a complete uninstallation.
struct UninstalledProduct {
  String InstallDir;
  String UninstallSubdir;
  // The installed uninstaller; empty when the key did not name it.
  String UninstallerPath;
  // The folders above InstallDir that the installation made, nearest first.
  Vector<String> MadeParents;
};

// True when the product was removed completely; false when nothing was done (after the error
// box) or some parts remain (they were reported). A declined confirmation ends the process. The
// run takes the product's values from its Uninstall key.
bool RunUninstaller(Run& run, const String& key_name, UninstalledProduct& product);

}  // namespace qelu
