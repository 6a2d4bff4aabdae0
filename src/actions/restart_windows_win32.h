#pragma once
// The restart at the end of an installation or uninstallation that replaced files in use.
#include <windows.h>

namespace qelu {

// Kinds of RestartWindows.
enum RestartKind : int {
  kRestartPowerOff = 1,
  kRestartReboot = 2,
  kRestartLogOff = 3,
  kRestartShutDown = 0,  // and any other value
};

// force adds EWX_FORCE, otherwise EWX_FORCEIFHUNG. The shutdown privilege is enabled around the
// call and disabled again.
bool RestartWindows(int kind, bool force);

// The EWX_* flags that RestartWindows passes for kind and force.
UINT RestartFlags(int kind, bool force);
// The call that ends the session is ExitWindowsEx; tests replace it through the seams
// (core/seams.h), so that nothing leaves the test prefix.

}  // namespace qelu
