#pragma once
// What one uninstallation holds from its opening to its end: the product's Uninstall key, kept
// open throughout, the values read from it, the contents of Uninstall.DAT and the failures met.
#include "core/containers.h"
#include "core/registry_win32.h"
#include "core/string.h"
#include "ui/localized_text.h"
#include "uninstall/uninstall_data.h"

namespace qelu {

struct UninstallerState {
  // The name the uninstaller was started with, which names the key.
  String KeyName;
  RegistryKey Key;
  String UninstallSubdir;
  String SharedDir;
  String ProductFonts;
  int ShortcutMode = 0;
  // The installed uninstaller, as the key's command line names it; empty when it does not.
  String UninstallerPath;
  // The PATH line's form of InstallDir, taken while the directory still exists.
  String AutoexecDirectory;
  UninstallDataContents Data;
  // The saved texts of Uninstall.DAT as the run's texts.
  StringTableTexts Texts{Data.Texts, nullptr, nullptr};
  // One "kFileStaysLeadIn, path" paragraph per file that stays; empty after a complete removal.
  String Failures;
};

}  // namespace qelu
