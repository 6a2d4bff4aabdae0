#pragma once
// The start of an uninstallation: the product's Uninstall key is found and opened, the run takes
// the product's values from it, the background window is raised, Uninstall.DAT is read and the
// user is asked to confirm.
#include "core/run_win32.h"
#include "core/string.h"
#include "uninstall/uninstaller_state_win32.h"

namespace qelu {

inline constexpr char kNoSuchProduct[] = "No product named '%s' is installed.";
inline constexpr char kUninstallKeyInaccessible[] =
    "Unable to access the uninstall information for:\r\n%s\r\n\r\nThe uninstallation cannot be "
    "performed.";
inline constexpr char kUninstallKeyCorrupt[] =
    "The uninstall information for %s is corrupt.\r\n\r\nThe uninstallation cannot be performed.";

// Everything up to the confirmation; false, after the error box, when the product cannot be
// uninstalled. The run takes the product's values from the key, and its texts become the saved
// texts of Uninstall.DAT.
bool OpenUninstallation(Run& run, const String& key_name, UninstallerState& state);

// Unless in automatic mode, asks with kUninstallQuestion; any answer but Yes ends the process.
void ConfirmUninstallation(const RunValues& run);

}  // namespace qelu
