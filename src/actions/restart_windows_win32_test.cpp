/*
 * Checks the flag mapping, and that RestartWindows has the shutdown privilege enabled only while
 * the session-ending call runs. The fixture installs FakeExitWindows through ScopedSeams, so the
 * real ExitWindowsEx is not reached. The fake records the flags, the reason and the privilege
 * state it sees into the global calls vector and returns the global answer. SetUp clears calls
 * before each test.
 */
#include "actions/restart_windows_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "core/seams.h"
#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

// -1 when the token cannot be read, else whether "SeShutdownPrivilege" is enabled.
int ShutdownPrivilegeEnabled() {
  UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) return -1;
  LUID luid;
  DWORD size = 0;
  // The first call only asks for the needed size; a zero size still gets a one-byte buffer, and
  // the second GetTokenInformation then fails, leaving -1.
  GetTokenInformation(token.Get(), TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> buffer(size ? size : 1);
  int enabled = -1;
  if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &luid) &&
      GetTokenInformation(token.Get(), TokenPrivileges, buffer.data(), size, &size)) {
    enabled = 0;
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
      const LUID_AND_ATTRIBUTES& p = privileges->Privileges[i];
      // LUIDs are compared part by part; a token without the privilege at all leaves 0.
      if (p.Luid.LowPart == luid.LowPart && p.Luid.HighPart == luid.HighPart) {
        enabled = (p.Attributes & SE_PRIVILEGE_ENABLED) ? 1 : 0;
      }
    }
  }
  return enabled;
}

struct Call {
  UINT Flags;
  DWORD Reason;
  int Privilege;
};
std::vector<Call> calls;
BOOL answer = TRUE;

int FakeExitWindows(unsigned flags, unsigned long reason) {
  // The privilege is read at the moment of the call, which is what shows that the enable step came
  // before it.
  calls.push_back({flags, reason, ShutdownPrivilegeEnabled()});
  return answer;
}

class RestartTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  ScopedSeams fake_{Seams{.ExitWindows = FakeExitWindows}};
};

TEST_F(RestartTest, FlagsForEachKind) {
  struct Case {
    int Kind;
    bool Force;
    UINT Flags;
  } cases[] = {
      {kRestartPowerOff, false, EWX_POWEROFF | EWX_FORCEIFHUNG},
      {kRestartReboot, false, EWX_REBOOT | EWX_FORCEIFHUNG},
      {kRestartReboot, true, EWX_REBOOT | EWX_FORCE},
      {kRestartLogOff, false, EWX_LOGOFF | EWX_FORCEIFHUNG},
      {0, true, EWX_SHUTDOWN | EWX_FORCE},
      {7, false, EWX_SHUTDOWN | EWX_FORCEIFHUNG},
  };
  for (const Case& c : cases) EXPECT_EQ(RestartFlags(c.Kind, c.Force), c.Flags) << c.Kind;
}

TEST_F(RestartTest, PrivilegeIsEnabledAroundTheCallOnly) {
  answer = TRUE;
  EXPECT_TRUE(RestartWindows(kRestartReboot, false));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Flags, static_cast<UINT>(EWX_REBOOT | EWX_FORCEIFHUNG));
  EXPECT_EQ(calls[0].Reason, 0u);
  // 1 while the faked call runs, then 0 once RestartWindows has returned.
  EXPECT_EQ(calls[0].Privilege, 1);
  EXPECT_EQ(ShutdownPrivilegeEnabled(), 0);

  // A failing answer comes back as false, and the privilege is still disabled afterwards.
  answer = FALSE;
  EXPECT_FALSE(RestartWindows(kRestartPowerOff, true));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].Flags, static_cast<UINT>(EWX_POWEROFF | EWX_FORCE));
  EXPECT_EQ(ShutdownPrivilegeEnabled(), 0);
}

}  // namespace
}  // namespace qelu
