/*
 * Checks the series through scripted dialogs. Each queued DialogPlay reads one page's texts into a
 * SeenPage and presses a button. The tests compare those pages and the template names the scripted
 * UI recorded. A death test runs a series in a child process with a reporting UI, to show that
 * declining or a failed dialog ends the run before the remaining texts.
 */
#include "ui/text_series_dialog_win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/file_system_win32.h"
#include "ui/dialog_test_support_win32.h"

namespace qelu {
namespace {

Vector<String> Texts(std::initializer_list<const char*> texts) {
  Vector<String> out;
  for (const char* text : texts) out.Add(String(text));
  return out;
}

struct SeenPage {
  std::string Caption, Label, Accept, Decline, Text;
};

// Plays a user who reads each page and then presses button.
DialogPlay ReadAndPress(std::vector<SeenPage>& seen, int button) {
  // seen is captured by reference, so the vector must outlive every play; the tests keep it on
  // their own stack.
  return [&seen, button](HWND dialog) {
    seen.push_back({Caption(dialog), ItemText(dialog, IDC_LABEL),
                    ItemText(dialog, IDC_FORWARD_BUTTON), ItemText(dialog, IDC_CANCEL_BUTTON),
                    ItemText(dialog, IDC_TEXT_EDIT)});
    // Escape and close must not end the page; only the pressed button does.
    PressEscapeAndClose(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    Press(dialog, button);
  };
}

TEST(LicenseSeries, BlankTextsAreSkippedAndPlaceholdersFilled) {
  DialogTestRun test;
  test.Run.ProductName = "Widget";
  // The text of id 63 is empty and the first archive text holds only spaces, a line break and a
  // tab, so exactly one page is expected.
  test.SetText(63, 0, "");
  std::vector<SeenPage> seen;
  test.Ui.Ui.Plays.push_back(ReadAndPress(seen, IDC_FORWARD_BUTTON));
  // The placeholders here differ in case from the header's, and the expected text still shows them
  // filled.
  EXPECT_TRUE(RunLicenseSeries(test.Run, Texts({" \r\n\t ", "Terms of <PRODUCT>\r\nin <Os>."})));
  EXPECT_EQ(test.Ui.Ui.Dialogs, std::vector<std::string>{"LicenseDlg"});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Caption, test.Expected(kLicenseCaption, 0));
  EXPECT_EQ(seen[0].Label, test.Expected(kLicenseLabel, 0));
  EXPECT_EQ(seen[0].Accept, test.Expected(kAcceptButtonText, 0));
  EXPECT_EQ(seen[0].Decline, test.Expected(kDeclineButtonText, 0));
  // <os> becomes the Windows directory.
  EXPECT_EQ(seen[0].Text, std::string("Terms of Widget\r\nin ") + WindowsDirectory().c_str() + ".");
}

TEST(ReadmeSeries, TheTextOfId64ComesFirst) {
  DialogTestRun test;
  test.Run.ProductName = "Widget";
  test.SetText(64, 0, "Read <product> first.");
  std::vector<SeenPage> seen;
  test.Ui.Ui.Plays.push_back(ReadAndPress(seen, IDC_FORWARD_BUTTON));
  test.Ui.Ui.Plays.push_back(ReadAndPress(seen, IDC_FORWARD_BUTTON));
  // The empty archive text is skipped, so two pages remain: the text of id 64 and Notes.
  EXPECT_TRUE(RunReadmeSeries(test.Run, Texts({"", "Notes"})));
  EXPECT_EQ(test.Ui.Ui.Dialogs, (std::vector<std::string>{"ReadmeDlg", "ReadmeDlg"}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Text, "Read Widget first.");
  EXPECT_EQ(seen[1].Text, "Notes");
  for (const SeenPage& page : seen) {
    EXPECT_EQ(page.Caption, test.Expected(kReadmeCaption, 0));
    EXPECT_EQ(page.Label, test.Expected(kReadmeLabel, 0));
    EXPECT_EQ(page.Accept, test.Expected(kForwardButtonText, 0));
    EXPECT_EQ(page.Decline, test.Expected(kCancelButtonText, 0));
  }
}

TEST(TextSeries, NothingIsShownInAutomaticMode) {
  DialogTestRun test;
  test.Run.AutomaticMode = true;
  EXPECT_TRUE(RunLicenseSeries(test.Run, Texts({"License"})));
  EXPECT_TRUE(RunReadmeSeries(test.Run, Texts({"Readme"})));
  EXPECT_TRUE(test.Ui.Ui.Dialogs.empty());
}

// Says on stderr which dialog it answers, so that the parent of a death test sees how far a run
// got.
class ReportingUi : public ScriptedUi {
 public:
  INT_PTR RunDialog(HINSTANCE instance, const char* template_name, HWND owner, DLGPROC procedure,
                    LPARAM parameter) override {
    INT_PTR result = ScriptedUi::RunDialog(instance, template_name, owner, procedure, parameter);
    // Each answer is written as name=result followed by a pipe and flushed at once. It therefore
    // reaches the parent even though the child ends without returning.
    fprintf(stderr, "%s=%d|", template_name, static_cast<int>(result));
    fflush(stderr);
    return result;
  }
};

TEST(TextSeriesDeathTest, DeclingOrNoDialogEndsTheRunAtOnce) {
  const struct {
    bool License;
    std::vector<INT_PTR> Results;
    const char* Seen;
  } cases[] = {
      {true, {IDC_FORWARD_BUTTON, IDC_CANCEL_BUTTON}, "LicenseDlg=1001\\|LicenseDlg=1003\\|"},
      {true, {-1}, "LicenseDlg=-1\\|"},
      {false, {IDC_FORWARD_BUTTON, IDC_CANCEL_BUTTON}, "ReadmeDlg=1001\\|ReadmeDlg=1003\\|"},
  };
  for (const auto& c : cases) {
    // Inside the child, _Exit(7) is reached only if the series returned, while the expected exit
    // code 1 comes from the run being ended. In the first case, First is accepted, Second is
    // declined and Third is never shown.
    EXPECT_EXIT(
        {
          DialogTestRun test;
          test.SetText(63, 0, "");
          test.SetText(64, 0, "");
          ReportingUi ui;
          ScopedSeams in_force(Seams{.Ui = &ui});
          ui.DialogResults.assign(c.Results.begin(), c.Results.end());
          const Vector<String> texts = Texts({"First", "Second", "Third"});
          if (c.License) {
            RunLicenseSeries(test.Run, texts);
          } else {
            RunReadmeSeries(test.Run, texts);
          }
          std::_Exit(7);
        },
        testing::ExitedWithCode(1), c.Seen)
        << c.Seen;
  }
}

}  // namespace
}  // namespace qelu
