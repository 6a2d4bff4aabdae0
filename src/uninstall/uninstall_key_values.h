#pragma once
// The values of a product's key under the system's Uninstall key, in the order they are written.
// The key carries what the uninstaller needs (it has no archive of its own) and the command lines
// the list of installed programs runs. Deciding the values needs no registry, so it is done here
// and the registration only writes them.
#include <cstdint>

#include "archive/archive_settings.h"
#include "archive/uninstaller_command.h"
#include "core/containers.h"
#include "core/registry_value.h"
#include "core/string.h"

namespace qelu {

// Under HKEY_LOCAL_MACHINE.
inline constexpr char kUninstallKeyParent[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// kUninstallKeyParent, a backslash and the key name.
String UninstallKeyPath(const String& key_name);

// One write: a value of no kind deletes the value, and RegDeleteIfEmpty in Flags makes an empty
// text or a 0 do so.
struct UninstallKeyWrite {
  String Name;
  Value Data;
  unsigned Flags = 0;
};
QELU_TYPE_NAME(UninstallKeyWrite);

// What the installation knows besides its settings when it registers the product.
struct UninstallKeyFacts {
  String UninstallerPath;
  String ProductName;
  String InstallerPath;
  String InstallDir;
  uint64_t ProductFlags = 0;  // with the bits set during the run
  String ProductFonts;
  String SharedFiles;
  String DisplayTitle;
  // Replaces the directory variables in the texts of the archive's extra values.
  bool (*ExpandVariables)(String& text) = nullptr;
};

// Every write, in order; "InstallDate" is the local clock's now.
Vector<UninstallKeyWrite> UninstallKeyWrites(const ArchiveSettings& settings,
                                             const UninstallKeyFacts& facts);

}  // namespace qelu
