/*
 * Tests the directory dialog through the scripted UI. Each test queues a play that runs against
 * the dialog while it is shown, then calls RunDirectoryDialog and checks the returned flag, the
 * directory and what the script recorded. DialogTestRun fills every text with "English <id>", so
 * Expected(id, 0) names the exact text each control should get.
 */
#include "ui/directory_dialog_win32.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

#include "core/file_system_win32.h"
#include "ui/dialog_test_support_win32.h"

namespace qelu {
namespace {

TEST(DirectoryDialog, ShowsTheDirectoryAndTakesTheEditedOne) {
  DialogTestRun test;
  String directory = "C:\\Program Files\\Widget";
  test.Ui.Ui.Plays.push_back([&](HWND dialog) {
    EXPECT_EQ(Caption(dialog), test.Expected(kDirectoryCaption, 0));
    EXPECT_EQ(ItemText(dialog, IDC_LABEL), test.Expected(kDirectoryPrompt, 0));
    EXPECT_EQ(ItemText(dialog, IDC_FORWARD_BUTTON), test.Expected(kForwardButtonText, 0));
    EXPECT_EQ(ItemText(dialog, IDC_CANCEL_BUTTON), test.Expected(kCancelButtonText, 0));
    EXPECT_EQ(ItemText(dialog, IDC_BROWSE_BUTTON), test.Expected(kBrowseButtonText, 0));
    EXPECT_EQ(ItemText(dialog, IDC_DIRECTORY_EDIT), "C:\\Program Files\\Widget");
    PressEscapeAndClose(dialog);
    // Esc and the close box send IDCANCEL, which the procedure ignores, so the dialog is still up.
    EXPECT_TRUE(IsWindowVisible(dialog));
    SetDlgItemTextA(dialog, IDC_DIRECTORY_EDIT, "");
    // "D:\\" plus 300 letters is 303 characters; the limit cuts the field to 259.
    Type(dialog, IDC_DIRECTORY_EDIT, "D:\\" + std::string(300, 'd'));
    EXPECT_EQ(GetWindowTextLengthA(GetDlgItem(dialog, IDC_DIRECTORY_EDIT)), 259);
    SetDlgItemTextA(dialog, IDC_DIRECTORY_EDIT, "D:\\Apps\\Widget");
    Press(dialog, IDC_FORWARD_BUTTON);
  });
  EXPECT_TRUE(RunDirectoryDialog(directory));
  EXPECT_EQ(directory, "D:\\Apps\\Widget");
  EXPECT_EQ(test.Ui.Ui.Dialogs, std::vector<std::string>{"ChooseDirDlg"});
}

TEST(DirectoryDialog, CancelOrNoDialogKeepsTheDirectory) {
  for (bool shown : {true, false}) {
    DialogTestRun test;
    String directory = "C:\\Widget";
    if (shown) {
      test.Ui.Ui.Plays.push_back([](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_DIRECTORY_EDIT, "D:\\Other");
        Press(dialog, IDC_CANCEL_BUTTON);
      });
    } else {
      // A result of -1 stands for a dialog that could not be shown; it is not IDOK, so the call
      // returns false and leaves the directory alone.
      test.Ui.Ui.DialogResults.push_back(-1);
    }
    EXPECT_FALSE(RunDirectoryDialog(directory)) << shown;
    EXPECT_EQ(directory, "C:\\Widget");
  }
}

TEST(DirectoryDialog, BrowseStartsFromTheFieldAndFillsItWithTheChosenFolder) {
  DialogTestRun test;
  String directory = "C:\\Widget";
  const std::string chosen = WindowsDirectory().c_str();
  // Only one folder is queued, so the second browse below comes back without a folder.
  test.Ui.Ui.BrowsedFolders.push_back(chosen);
  HWND shown_dialog = nullptr;
  test.Ui.Ui.Plays.push_back([&](HWND dialog) {
    shown_dialog = dialog;
    Press(dialog, IDC_BROWSE_BUTTON);
    EXPECT_EQ(ItemText(dialog, IDC_DIRECTORY_EDIT), chosen);
    // The browser closed without a folder leaves the field as it is.
    Press(dialog, IDC_BROWSE_BUTTON);
    EXPECT_EQ(ItemText(dialog, IDC_DIRECTORY_EDIT), chosen);
    Press(dialog, IDC_FORWARD_BUTTON);
  });
  EXPECT_TRUE(RunDirectoryDialog(directory));
  EXPECT_EQ(directory, chosen.c_str());
  ASSERT_EQ(test.Ui.Ui.Browses.size(), 2u);
  const RecordedBrowse& first = test.Ui.Ui.Browses[0];
  EXPECT_EQ(first.Owner, shown_dialog);
  EXPECT_EQ(first.Title, test.Expected(kDirectoryPrompt, 0));
  // The first browse starts from the field, which was filled from the directory.
  EXPECT_EQ(first.Start, "C:\\Widget");
  EXPECT_EQ(first.Flags, static_cast<UINT>(BIF_RETURNONLYFSDIRS));
  EXPECT_TRUE(first.HasRoot);
  EXPECT_TRUE(first.HasCallback);
  // The second browse starts from the chosen folder, which shows that the first browse updated the
  // field.
  EXPECT_EQ(test.Ui.Ui.Browses[1].Start, chosen);
}

}  // namespace
}  // namespace qelu
