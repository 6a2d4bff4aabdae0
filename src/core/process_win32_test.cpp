/*
 * Checks RunProgram, its flag and show-command mapping, OpenWithShell and the clock helpers
 * against real processes started with cmd.exe. The failure-box test swaps in a scripted user
 * interface for its scope, so boxes are recorded rather than shown. The working-directory test
 * makes a temporary directory holding a marker file and lets cmd.exe report, through its exit
 * code, whether it sees that file.
 */
#include "core/process_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "core/process_win32.h"
#include "core/scripted_ui_test_support_win32.h"
#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

TEST(RunProgram, ExitCodeOnlyWhenWaiting) {
  EXPECT_EQ(RunProgram("cmd.exe /c exit 3", kRunWait), 3);
  // Without kRunWait the process is still started, but no exit code is read.
  EXPECT_EQ(RunProgram("cmd.exe /c exit 3", 0), kRunNoExitCode);
  // The pumping wait must reach the same exit code as the plain one.
  EXPECT_EQ(RunProgram("cmd.exe /c exit 4", kRunWait | kRunKeepUiAlive | kRunHidden), 4);
}

TEST(RunProgram, NotStartedAndTheFailureBox) {
  ScopedScriptedUi ui;
  // The empty command line is refused before CreateProcessA, so even with kRunShowFailure no box
  // appears.
  EXPECT_EQ(RunProgram("", kRunWait | kRunShowFailure), kRunNotStarted);
  EXPECT_EQ(RunProgram("qelu-no-such-program.exe /x", kRunWait), kRunNotStarted);
  // A missing program without kRunShowFailure fails silently.
  EXPECT_TRUE(ui.Ui.Boxes.empty());
  EXPECT_EQ(RunProgram("qelu-no-such-program.exe /x", kRunShowFailure), kRunNotStarted);
  ASSERT_EQ(ui.Ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Ui.Boxes[0].Text, "Unable to create process:\r\nqelu-no-such-program.exe /x");
  EXPECT_EQ(ui.Ui.Boxes[0].Caption, "Error");
  EXPECT_EQ(ui.Ui.Boxes[0].Owner, nullptr);
  EXPECT_EQ(ui.Ui.Boxes[0].Flags, static_cast<UINT>(MB_ICONERROR));
  EXPECT_NE(GetLastError(), 0u);  // the reason survives the box
}

TEST(RunProgram, WorkingDirectory) {
  char temp[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
  // The process id keeps the directory name apart from that of another test run at the same time.
  String dir = String::Formatted("%sqelu-run-%lu", temp, GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
  const String marker = dir + String("\\marker.txt");
  ASSERT_TRUE(UniqueFileHandle(
      CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)));
  const String probe("cmd.exe /c if exist marker.txt (exit 7) else (exit 8)");

  // Exit 7 means cmd.exe ran inside dir, where marker.txt exists; exit 8 means it did not.
  EXPECT_EQ(RunProgram(probe, kRunWait, dir), 7);
  // An empty directory means the current one, not an empty text that CreateProcessA refuses.
  char saved[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, saved);
  ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
  EXPECT_EQ(RunProgram(probe, kRunWait, String()), 7);
  SetCurrentDirectoryA(saved);
  // Back in the saved directory the marker is not found, so the empty directory really followed
  // the current one.
  EXPECT_EQ(RunProgram(probe, kRunWait, String()), 8);

  DeleteFileA(marker.c_str());
  RemoveDirectoryA(dir.c_str());
}

TEST(RunProgram, OptionsGiveFlagsAndShowCommand) {
  struct Case {
    unsigned Options;
    DWORD Flags;
    int Show;
  } cases[] = {
      {0, NORMAL_PRIORITY_CLASS, -1},
      {kRunNewConsole, NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE, -1},
      {kRunIdlePriority, IDLE_PRIORITY_CLASS, -1},
      {kRunHighPriority | kRunIdlePriority, HIGH_PRIORITY_CLASS, -1},
      {kRunHidden, NORMAL_PRIORITY_CLASS, SW_HIDE},
      {kRunMinimized | kRunHidden, NORMAL_PRIORITY_CLASS, SW_MINIMIZE},
      {kRunMaximized | kRunMinimized | kRunHidden, NORMAL_PRIORITY_CLASS, SW_SHOWMAXIMIZED},
      {0x28, HIGH_PRIORITY_CLASS, SW_SHOWMAXIMIZED},
      {kRunWait | kRunShowFailure | kRunKeepUiAlive | kRunInheritHandles, NORMAL_PRIORITY_CLASS,
       -1},
  };
  for (const Case& c : cases) {
    // Options are printed in hex on failure, so a case can be matched to its bits.
    EXPECT_EQ(ProcessCreationFlags(c.Options), c.Flags) << std::hex << c.Options;
    EXPECT_EQ(ProcessShowCommand(c.Options), c.Show) << std::hex << c.Options;
  }
}

TEST(OpenWithShell, EmptyFileFailsWithoutTheShell) {
  SetLastError(0);
  EXPECT_FALSE(OpenWithShell("", nullptr, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A null file takes the same early path as an empty one.
  EXPECT_FALSE(OpenWithShell(nullptr, nullptr, nullptr, "open"));
}

TEST(OpenWithShell, OpensAProgram) {
  SetLastError(ERROR_ACCESS_DENIED);
  // The stale ERROR_ACCESS_DENIED set above must be gone after a success.
  EXPECT_TRUE(OpenWithShell("cmd.exe", "/c exit 0", nullptr, nullptr));
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_FALSE(OpenWithShell("qelu-no-such-document.qelu-none", nullptr, nullptr, nullptr));
}

TEST(Clock, ElapsedSinceMeasuresSleep) {
  const uint32_t start = TickCount();
  SleepMilliseconds(20);
  const uint32_t elapsed = ElapsedSince(start);
  // The lower bound is only 10 ms, which allows for the coarse resolution of GetTickCount; the
  // upper bound only catches a wrapped, huge result.
  EXPECT_GE(elapsed, 10u);
  EXPECT_LT(elapsed, 600000u);
  EXPECT_LT(ElapsedSince(start + 1000), 700000u);  // a start ahead of now is still small
}

}  // namespace
}  // namespace qelu
