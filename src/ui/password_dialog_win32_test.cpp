/*
 * Tests the password question through the dialog test harness. The dialog is skipped without a
 * password and shows its texts in the chosen language. OK is enabled only for an exact match. The
 * edit limit is the larger of 64 and the password's length. Cancel and a dialog that could not be
 * shown both count as refusal.
 */
#include "ui/password_dialog_win32.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/dialog_test_support_win32.h"

namespace qelu {
namespace {

TEST(PasswordDialog, NothingIsAskedWithoutAPassword) {
  DialogTestRun test;
  EXPECT_TRUE(RunPasswordDialog(String()));
  // No dialog is recorded when the password is empty.
  EXPECT_TRUE(test.Ui.Ui.Dialogs.empty());
}

TEST(PasswordDialog, OkOnlyForTheExactPassword) {
  DialogTestRun test({"Deutsch", "English"});
  test.Table.CurrentLanguage = 0;
  const String password("Open Sesame");
  test.Ui.Ui.Plays.push_back([&](HWND dialog) {
    // The texts come from language 0, the one set as current; "OK" is the same in every language.
    EXPECT_EQ(Caption(dialog), test.Expected(kPasswordCaption, 0));
    EXPECT_EQ(ItemText(dialog, IDC_LABEL), test.Expected(kPasswordLabel, 0));
    EXPECT_EQ(ItemText(dialog, IDC_FORWARD_BUTTON), "OK");
    EXPECT_EQ(ItemText(dialog, IDC_CANCEL_BUTTON), test.Expected(kCancelButtonText, 0));
    EXPECT_FALSE(IsEnabled(dialog, IDC_FORWARD_BUTTON));
    const struct {
      const char* Typed;
      bool Enabled;
    } cases[] = {
        {"Open", false},         {"open sesame", false}, {"OPEN SESAME", false},
        {"Open Sesame ", false}, {"Open Sesam", false},  {" Open Sesame", false},
        {"Open Sesame", true},
    };
    for (const auto& c : cases) {
      // The field is cleared before each case, so that typed text does not build up across cases.
      SetDlgItemTextA(dialog, IDC_PASSWORD_EDIT, "");
      Type(dialog, IDC_PASSWORD_EDIT, c.Typed);
      EXPECT_EQ(IsEnabled(dialog, IDC_FORWARD_BUTTON), c.Enabled) << "'" << c.Typed << "'";
      if (!c.Enabled) {
        // Neither a command for the disabled button nor Esc nor the close box leaves the dialog.
        Press(dialog, IDC_FORWARD_BUTTON);
        PressEscapeAndClose(dialog);
        EXPECT_TRUE(IsWindowVisible(dialog)) << c.Typed;
      }
    }
    // The last case typed the exact password, so OK ends the dialog with 1.
    Press(dialog, IDC_FORWARD_BUTTON);
  });
  EXPECT_TRUE(RunPasswordDialog(password));
  EXPECT_EQ(test.Ui.Ui.Dialogs, std::vector<std::string>{"EnterPassword"});
}

TEST(PasswordDialog, TheFieldTakesAtLeast64CharactersAndTheWholePassword) {
  const struct {
    int PasswordLength;
    int Limit;
  } cases[] = {{10, 64}, {64, 64}, {100, 100}};
  for (const auto& c : cases) {
    DialogTestRun test;
    const std::string password(c.PasswordLength, 'k');
    bool enabled = false;
    int kept = 0;
    test.Ui.Ui.Plays.push_back([&](HWND dialog) {
      Type(dialog, IDC_PASSWORD_EDIT, password);
      enabled = IsEnabled(dialog, IDC_FORWARD_BUTTON);
      // Seventy more characters stop at the limit: 10 + 70 is cut to 64, and a 100-character
      // password already fills its 100.
      Type(dialog, IDC_PASSWORD_EDIT, std::string(70, 'x'));
      kept = GetWindowTextLengthA(GetDlgItem(dialog, IDC_PASSWORD_EDIT));
      Press(dialog, IDC_CANCEL_BUTTON);
    });
    // Cancel makes the result false even when the typed text matched.
    EXPECT_FALSE(RunPasswordDialog(String(password.c_str())));
    EXPECT_TRUE(enabled) << c.PasswordLength;
    EXPECT_EQ(kept, c.Limit) << c.PasswordLength;
  }
}

TEST(PasswordDialog, CancelOrNoDialogRefuses) {
  // Cancel ends with 0 and a dialog that could not be shown with -1; only 1 counts as OK.
  for (INT_PTR result : {INT_PTR{0}, INT_PTR{-1}}) {
    DialogTestRun test;
    test.Ui.Ui.DialogResults.push_back(result);
    EXPECT_FALSE(RunPasswordDialog(String("secret"))) << result;
  }
}

}  // namespace
}  // namespace qelu
