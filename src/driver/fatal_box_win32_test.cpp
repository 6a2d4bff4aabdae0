/*
 * Death tests for the fatal end: each body runs in a child process that must exit with code 1 and
 * print the box or fatal text that matches the pattern.
 */
#include "driver/fatal_box_win32.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/death_test_support_win32.h"
#include "core/run_win32.h"
#include "core/seams.h"

namespace qelu {
namespace {

// No run is in scope, so the box has no owner (0); 0x2010 is MB_TASKMODAL with MB_ICONERROR.
TEST(FatalBoxDeathTest, TaskModalErrorBoxWithoutOwnerBeforeAnyWindow) {
  EXPECT_EXIT(
      {
        StderrUi ui;
        ScopedSeams seams(Seams{.Ui = &ui});
        ShowFatalBoxAndExit("Vector<String>[3]\nmax_index = 2");
      },
      testing::ExitedWithCode(1),
      "box owner=0 caption=FATAL ERROR flags=0x2010 text=Vector<String>\\[3\\]<LF>max_index = "
      "2\\|");
}

// With both windows set, the progress dialog (0x2222) owns the box rather than the main window.
TEST(FatalBoxDeathTest, OwnedByTheProgressDialogWhileItExists) {
  EXPECT_EXIT(
      {
        StderrUi ui;
        ScopedSeams seams(Seams{.Ui = &ui});
        qelu::Run run;
        ScopedRun scope(run);
        run.MainWindow = reinterpret_cast<HWND>(0x1111);
        run.ProgressDialogWindow = reinterpret_cast<HWND>(0x2222);
        SetFatalSink(ShowFatalBoxAndExit);
        QELU_INTERNAL_ERROR();
      },
      testing::ExitedWithCode(1),
      "box owner=2222 caption=FATAL ERROR flags=0x2010 text=Internal Fatal Error<CR><LF>"
      "Module: fatal_box_win32_test\\.cpp<CR><LF>Line: \\d+\\|");
}

// The %s and %n come out as typed, so the message is never used as a format.
TEST(ShowUsageAndExitDeathTest, FormatsTheMessageAsTypedAndEndsThroughTheFatalPath) {
  EXPECT_EXIT(
      {
        SetFatalSink(PrintFatalTextAndExit);
        ShowUsageAndExit("Illegal command line atom:\n%s%n");
      },
      testing::ExitedWithCode(1),
      "fatal text=Illegal command line atom:<LF>%s%n<CR><LF><CR><LF>Usage:<CR><LF>"
      "qelu_win32_tests\\.exe \\[/a\\]");
}

}  // namespace
}  // namespace qelu
