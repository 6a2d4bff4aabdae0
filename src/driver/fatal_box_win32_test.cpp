#include "driver/fatal_box_win32.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "driver/death_test_reporters_win32.h"
#include "driver/run_win32.h"

namespace qelu {
namespace {

TEST(FatalBoxDeathTest, TaskModalErrorBoxWithoutOwnerBeforeAnyWindow) {
  EXPECT_EXIT(
      {
        StderrUi ui;
        SetUi(&ui);
        SetCurrentRun(nullptr);
        ShowFatalBoxAndExit("Vector<String>[3]\nmax_index = 2");
      },
      testing::ExitedWithCode(1),
      "box owner=0 caption=FATAL ERROR flags=0x2010 text=Vector<String>\\[3\\]<LF>max_index = "
      "2\\|");
}

TEST(FatalBoxDeathTest, OwnedByTheProgressDialogWhileItExists) {
  EXPECT_EXIT(
      {
        StderrUi ui;
        SetUi(&ui);
        static qelu::Run run;
        SetCurrentRun(&run);
        run.MainWindow = reinterpret_cast<HWND>(0x1111);
        run.ProgressDialogWindow = reinterpret_cast<HWND>(0x2222);
        SetFatalSink(ShowFatalBoxAndExit);
        QELU_INTERNAL_ERROR();
      },
      testing::ExitedWithCode(1),
      "box owner=2222 caption=FATAL ERROR flags=0x2010 text=Internal Fatal Error<CR><LF>"
      "Module: fatal_box_test\\.cpp<CR><LF>Line: \\d+\\|");
}

}  // namespace
}  // namespace qelu
