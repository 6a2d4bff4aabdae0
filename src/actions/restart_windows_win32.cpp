/*
 * Ends the Windows session through ExitWindowsEx, or through the ExitWindows seam when one is set,
 * with the shutdown privilege of the process token enabled only around that call. RestartFlags
 * turns kind and force into EWX_* flags. RestartWindows enables the privilege, makes the call,
 * then disables every token privilege again. The advapi32 token functions are bound lazily into a
 * file-scope table, and when they cannot be found both privilege steps do nothing while the call
 * itself is still made.
 */
#include "actions/restart_windows_win32.h"

#include "core/file_system_win32.h"
#include "core/seams.h"
#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

// The token functions are looked up at run time: Windows 9x has no security and its advapi32
// may lack them, in which case the privilege is simply not touched.
struct TokenFunctions {
  decltype(OpenProcessToken)* OpenToken = nullptr;
  decltype(LookupPrivilegeValueA)* LookupPrivilege = nullptr;
  decltype(AdjustTokenPrivileges)* AdjustPrivileges = nullptr;
};

// File-scope state shared by every call of AdjustShutdownPrivilege; BindTokenFunctions fills the
// table's pointers through FindLazily.
DynamicLibrary advapi32("advapi32.dll");
TokenFunctions token_functions;

bool BindTokenFunctions() {
  return advapi32.FindLazily("OpenProcessToken", token_functions.OpenToken) &&
         advapi32.FindLazily("LookupPrivilegeValueA", token_functions.LookupPrivilege) &&
         advapi32.FindLazily("AdjustTokenPrivileges", token_functions.AdjustPrivileges);
}

// Enables "SeShutdownPrivilege" (enable), or disables every privilege of the token again.
void AdjustShutdownPrivilege(bool enable) {
  if (!BindTokenFunctions()) return;
  UniqueHandle token;
  if (!token_functions.OpenToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                                 token.Put())) {
    return;
  }
  TOKEN_PRIVILEGES privileges{};
  if (!token_functions.LookupPrivilege(nullptr, "SeShutdownPrivilege",
                                       &privileges.Privileges[0].Luid)) {
    return;
  }
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  // With enable false, the second argument TRUE disables all of the token's privileges and the new
  // state is ignored, so null is passed; the previous state is never asked for.
  token_functions.AdjustPrivileges(token.Get(), enable ? FALSE : TRUE,
                                   enable ? &privileges : nullptr, 0, nullptr, nullptr);
}

}  // namespace

UINT RestartFlags(int kind, bool force) {
  UINT flags;
  switch (kind) {
    case kRestartPowerOff:
      flags = EWX_POWEROFF;
      break;
    case kRestartReboot:
      flags = EWX_REBOOT;
      break;
    case kRestartLogOff:
      flags = EWX_LOGOFF;
      break;
    default:
      flags = EWX_SHUTDOWN;
      break;
  }
  // Example: kRestartReboot with force false gives EWX_REBOOT | EWX_FORCEIFHUNG; any kind other
  // than 1, 2 or 3 falls to EWX_SHUTDOWN.
  return flags | (force ? EWX_FORCE : EWX_FORCEIFHUNG);
}

bool RestartWindows(int kind, bool force) {
  AdjustShutdownPrivilege(true);
  const UINT flags = RestartFlags(kind, force);
  const auto exit_windows = CurrentSeams().ExitWindows;
  // Nonzero from either call counts as done; the privilege is disabled afterwards whatever the
  // result.
  const bool done = (exit_windows ? exit_windows(flags, 0) : ExitWindowsEx(flags, 0)) != 0;
  AdjustShutdownPrivilege(false);
  return done;
}

}  // namespace qelu
