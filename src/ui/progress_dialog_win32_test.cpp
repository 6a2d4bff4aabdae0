/*
 * Drives the real progress dialog through the test run from dialog_test_support. Each test opens
 * the dialog with OpenProgress, reads back its texts, geometry and the bar's position with Win32
 * calls, and lets the scope close it. Message boxes are answered from a script, so the cancel
 * question can be checked without a user.
 */
#include "ui/progress_dialog_win32.h"

// clang-format off: commctrl.h needs windows.h first
#include <commctrl.h>
#include <windows.h>
// clang-format on
#include <gtest/gtest.h>

#include "ui/dialog_test_support_win32.h"

namespace qelu {
namespace {

// Closes the dialog however a test ends.
struct OpenProgress {
  // Opens through CurrentRun(). The tests then read test.Run.ProgressDialogWindow and expect it to
  // be set, so that Run is the one CurrentRun() returns.
  explicit OpenProgress(uint32_t position) { OpenProgressDialog(*CurrentRun(), position); }
  ~OpenProgress() { CloseProgressDialog(*CurrentRun()); }
};

RECT WindowRect(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

HWND FindChildOfClass(HWND parent, const char* class_name) {
  return FindWindowExA(parent, nullptr, class_name, nullptr);
}

// Cancel stays enabled only for an installation without kFlagNoCancel. Uninstall mode disables it
// whatever the flags are, as CancelAllowed decides.
TEST(ProgressDialog, InstallingAndUninstallingTexts) {
  struct Case {
    bool Uninstall;
    uint64_t Flags;
    int Caption, Label;
    bool CancelEnabled;
  } cases[] = {
      {false, 0, 54, 39, true},
      {false, kFlagNoCancel, 54, 39, false},
      {true, 0, 55, 71, false},
  };
  for (const Case& c : cases) {
    DialogTestRun test;
    test.Run.UninstallMode = c.Uninstall;
    test.Run.ProductFlags = c.Flags;
    OpenProgress progress(0);
    HWND dialog = test.Run.ProgressDialogWindow;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Caption(dialog), test.Expected(c.Caption, 0));
    EXPECT_EQ(ItemText(dialog, IDC_LABEL), test.Expected(c.Label, 0));
    EXPECT_EQ(ItemText(dialog, IDC_CANCEL_BUTTON), test.Expected(kCancelButtonText, 0));
    EXPECT_EQ(IsEnabled(dialog, IDC_CANCEL_BUTTON), c.CancelEnabled)
        << c.Uninstall << " " << c.Flags;
    // While the dialog exists, it owns message boxes instead of the background window.
    EXPECT_EQ(BoxOwner(), dialog);
  }
}

TEST(ProgressDialog, BottomRightPlacementReachesTheLastPixelAndNinePlacesNothing) {
  DialogTestRun test;
  RECT where_the_template_puts_it;
  {
    // Position 9 is expected to leave the dialog where its template puts it. That rectangle is the
    // reference for the size check and for the top-left check below.
    OpenProgress progress(9);
    where_the_template_puts_it = WindowRect(test.Run.ProgressDialogWindow);
  }
  {
    OpenProgress progress(6);
    const RECT rect = WindowRect(test.Run.ProgressDialogWindow);
    // Window rectangles end one past their last pixel.
    EXPECT_EQ(rect.right - 1, GetSystemMetrics(SM_CXSCREEN) - 1);
    EXPECT_EQ(rect.bottom - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    // Moving to the corner must not resize the dialog: its width equals the template's.
    EXPECT_EQ(rect.right - rect.left,
              where_the_template_puts_it.right - where_the_template_puts_it.left);
  }
  // Not moved: where a dialog template at (6, 15) lands, near the top left.
  EXPECT_LT(where_the_template_puts_it.left, GetSystemMetrics(SM_CXSCREEN) / 4);
  EXPECT_LT(where_the_template_puts_it.top, GetSystemMetrics(SM_CYSCREEN) / 4);
}

TEST(ProgressDialog, BarCoversTheFrameAndLinesAndPercentShow) {
  DialogTestRun test;
  OpenProgress progress(0);
  HWND dialog = test.Run.ProgressDialogWindow;
  // The bar has no control id, so it is found by its class, the one PROGRESS_CLASSA names.
  HWND bar = FindChildOfClass(dialog, "msctls_progress32");
  ASSERT_NE(bar, nullptr);
  RECT frame, covered;
  GetWindowRect(GetDlgItem(dialog, IDC_BAR_FRAME), &frame);
  GetWindowRect(bar, &covered);
  // CreateBar starts one pixel up and left of the frame and adds three to each size. A frame from
  // left to left+100 therefore gives a bar from left-1 to left+102, that is right+2.
  EXPECT_EQ(covered.left, frame.left - 1);
  EXPECT_EQ(covered.top, frame.top - 1);
  EXPECT_EQ(covered.right, frame.right + 2);
  EXPECT_EQ(covered.bottom, frame.bottom + 2);

  SetProgressStep(*CurrentRun(), kProgressPreparing, 36);
  EXPECT_EQ(ItemText(dialog, IDC_PROGRESS_LINE), test.Expected(kProgressPreparing, 0));
  // PBM_SETPOS was posted, not sent. The position already reads 36 because SetProgressPercent
  // pumps messages before it returns.
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 36);
  ShowProgressLine(*CurrentRun(), "C:\\Program Files\\Widget\\widget.exe");
  EXPECT_EQ(ItemText(dialog, IDC_PROGRESS_LINE), "C:\\Program Files\\Widget\\widget.exe");
}

TEST(ProgressDialog, CancelAsksUnlessTheArchiveForbidsIt) {
  for (uint64_t flags : {uint64_t{0}, kFlagNoCancel}) {
    DialogTestRun test;
    test.Run.ProductFlags = flags;
    // The one cancel question is answered No, so the dialog must survive the press.
    test.Ui.Ui.Answers.push_back(IDNO);
    OpenProgress progress(0);
    HWND dialog = test.Run.ProgressDialogWindow;
    Press(dialog, IDC_CANCEL_BUTTON);
    // A command that does not come from the button (an accelerator, a menu) asks nothing.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CANCEL_BUTTON, 0), 0);
    if (flags == 0) {
      ASSERT_EQ(test.Ui.Ui.Boxes.size(), 1u);
      EXPECT_EQ(test.Ui.Ui.Boxes[0].Text, test.Expected(kCancelQuestion, 0));
      EXPECT_EQ(test.Ui.Ui.Boxes[0].Caption, test.Expected(kQuestionCaption, 0));
      EXPECT_EQ(test.Ui.Ui.Boxes[0].Owner, dialog);
    } else {
      EXPECT_TRUE(test.Ui.Ui.Boxes.empty());
    }
    EXPECT_TRUE(IsWindow(dialog));
  }
}

}  // namespace
}  // namespace qelu
