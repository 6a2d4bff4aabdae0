/*
 * Shuts down, restarts or logs off Windows through a replaceable ExitWindowsEx caller, enabling
 * the shutdown privilege just before the call and dropping the token's privileges right after it.
 * SetExitWindowsFunction swaps the caller and returns the previous one; null puts the real
 * ExitWindowsEx call back. The advapi32 token functions are bound on each adjustment, and a
 * missing function or failing step skips the privilege change without stopping the exit call.
 */
#include "actions/restart_windows.h"

#include "core/file_system.h"

namespace qelu {
namespace {

BOOL WINAPI CallExitWindowsEx(UINT flags, DWORD reason) { return ExitWindowsEx(flags, reason); }
ExitWindowsFunction exit_windows = CallExitWindowsEx;

// The token functions are looked up at run time: Windows 9x has no security and its advapi32
// may lack them, in which case the privilege is simply not touched.
struct TokenFunctions {
  BOOL(WINAPI* open_process_token)(HANDLE, DWORD, HANDLE*) = nullptr;
  BOOL(WINAPI* lookup_privilege_value)(const char*, const char*, LUID*) = nullptr;
  BOOL(WINAPI* adjust_token_privileges)
  (HANDLE, BOOL, TOKEN_PRIVILEGES*, DWORD, TOKEN_PRIVILEGES*, DWORD*) = nullptr;
};

DynamicLibrary advapi32("advapi32.dll");
TokenFunctions token_functions;

// All three names must resolve; the && stops at the first one that cannot be found.
bool BindTokenFunctions() {
  return advapi32.LazyFunction("OpenProcessToken", &token_functions.open_process_token) &&
         advapi32.LazyFunction("LookupPrivilegeValueA", &token_functions.lookup_privilege_value) &&
         advapi32.LazyFunction("AdjustTokenPrivileges", &token_functions.adjust_token_privileges);
}

class TokenHandle {
 public:
  HANDLE handle = nullptr;
  TokenHandle() = default;
  TokenHandle(const TokenHandle&) = delete;
  TokenHandle& operator=(const TokenHandle&) = delete;
  ~TokenHandle() {
    if (handle) CloseHandle(handle);
  }
};

// Enables "SeShutdownPrivilege" (enable), or disables every privilege of the token again.
void AdjustShutdownPrivilege(bool enable) {
  if (!BindTokenFunctions()) return;
  TokenHandle token;
  if (!token_functions.open_process_token(GetCurrentProcess(),
                                          TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token.handle)) {
    return;
  }
  TOKEN_PRIVILEGES privileges{};
  if (!token_functions.lookup_privilege_value(nullptr, "SeShutdownPrivilege",
                                              &privileges.Privileges[0].Luid)) {
    return;
  }
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  // The second argument is the disable-all switch: false with the one-entry list enables the
  // shutdown privilege, true with a null list turns every privilege off.
  token_functions.adjust_token_privileges(token.handle, enable ? FALSE : TRUE,
                                          enable ? &privileges : nullptr, 0, nullptr, nullptr);
}

}  // namespace

ExitWindowsFunction SetExitWindowsFunction(ExitWindowsFunction function) {
  const ExitWindowsFunction previous = exit_windows;
  exit_windows = function ? function : CallExitWindowsEx;
  return previous;
}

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
  // Example: kRestartReboot without force gives EWX_REBOOT | EWX_FORCEIFHUNG; any unknown kind
  // falls back to EWX_SHUTDOWN.
  return flags | (force ? EWX_FORCE : EWX_FORCEIFHUNG);
}

bool RestartWindows(int kind, bool force) {
  AdjustShutdownPrivilege(true);
  // The privilege is dropped again whether or not the exit call succeeds; a nonzero return from
  // the caller counts as done.
  const bool done = exit_windows(RestartFlags(kind, force), 0) != 0;
  AdjustShutdownPrivilege(false);
  return done;
}

}  // namespace qelu
