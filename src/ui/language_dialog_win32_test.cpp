/*
 * Tests the language dialog through DialogTestRun, whose scripted UI runs each queued play against
 * the live dialog. Plays read the list, caption and button texts, then send list notifications or
 * press buttons. NoteTitle records every title handed on, so the tests see how often the title was
 * set and in which language. A death test checks that cancelling, or a dialog that cannot be
 * shown, exits with code 1.
 */
#include "ui/language_dialog_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/dialog_test_support_win32.h"

namespace qelu {
namespace {

// The titles handed to the background window, in order.
std::vector<std::string> titles;
void NoteTitle(const String& title) { titles.emplace_back(title.c_str()); }

int Selected(HWND dialog) {
  return static_cast<int>(SendDlgItemMessageA(dialog, IDC_LANGUAGE_LIST, LB_GETCURSEL, 0, 0));
}

// LB_SETCURSEL sends no notification itself, so the one the list would send on a user's click is
// sent after it.
void Select(HWND dialog, int entry, WORD notification) {
  HWND list = GetDlgItem(dialog, IDC_LANGUAGE_LIST);
  SendMessageA(list, LB_SETCURSEL, entry, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_LANGUAGE_LIST, notification),
               reinterpret_cast<LPARAM>(list));
}

TEST(LanguageWord, BareWordOfTheLocaleLanguage) {
  const struct {
    const char* Locale;
    const char* Word;
  } cases[] = {
      {"English (United States)", "English"},
      {"Deutsch (Deutschland)", "Deutsch"},
      {"Norwegian Bokmal (Norway)", "Norwegian"},
      {"Chinese(Taiwan)", "Chinese"},
      {"Francais", "Francais"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageWord(c.Locale), c.Word) << c.Locale;
}

// "portugues" picks the first entry beginning with it (0); "Nederlands" matches nothing, so
// "English (US)" (1) is the first beginning with "English"; without any English, entry 0;
// "english" in lower case still matches at 2.
TEST(LanguageDialog, PreselectsFromTheUserLanguageAndShowsItsTexts) {
  const struct {
    std::initializer_list<const char*> Names;
    const char* UserLanguage;
    int Expected;
  } cases[] = {
      {{"Deutsch", "English", "Francais"}, "Francais", 2},
      {{"Deutsch", "English", "Francais"}, "DEUTSCH", 0},
      {{"Portugues (Brasil)", "English", "Portugues"}, "portugues", 0},
      {{"Deutsch", "English (US)", "English"}, "Nederlands", 1},
      {{"Deutsch", "Francais"}, "Nederlands", 0},
      {{"Deutsch", "Francais", "english"}, "Italiano", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.UserLanguage);
    DialogTestRun test(c.Names);
    titles.clear();
    std::string shown_caption;
    // -2 differs from every index and from LB_ERR, so a play that never ran fails the checks.
    int shown_selection = -2, shown_language = -2;
    std::string ok_text, cancel_text;
    test.Ui.Ui.Plays.push_back([&](HWND dialog) {
      shown_caption = Caption(dialog);
      shown_selection = Selected(dialog);
      shown_language = test.Table.CurrentLanguage;
      ok_text = ItemText(dialog, IDC_FORWARD_BUTTON);
      cancel_text = ItemText(dialog, IDC_CANCEL_BUTTON);
      EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_LANGUAGE_LIST, LB_GETCOUNT, 0, 0),
                static_cast<LRESULT>(c.Names.size()));
      Press(dialog, IDC_FORWARD_BUTTON);
    });
    EXPECT_TRUE(RunLanguageDialog(test.Table, String(c.UserLanguage), NoteTitle));
    EXPECT_EQ(test.Ui.Ui.Dialogs, std::vector<std::string>{"LanguageDlg"});
    // The caption keeps the template's text in every language.
    EXPECT_EQ(shown_caption, "Choose Your Language");
    EXPECT_EQ(shown_selection, c.Expected);
    EXPECT_EQ(shown_language, c.Expected);
    EXPECT_EQ(ok_text, test.Expected(kForwardButtonText, c.Expected));
    EXPECT_EQ(cancel_text, test.Expected(kCancelButtonText, c.Expected));
    // Exactly one title, from the refresh at initialization; pressing forward adds none.
    EXPECT_EQ(titles, std::vector<std::string>{test.Expected(kProductTitle, c.Expected)});
    EXPECT_EQ(test.Table.CurrentLanguage, c.Expected);
  }
}

// Titles: English (1) from initialization, then Francais (2) from the selection change. Escape
// leaves the dialog open; only the cancel button ends it, and then the result is false.
TEST(LanguageDialog, ASelectionChangesEveryTextAndEscapeDoesNothing) {
  DialogTestRun test({"Deutsch", "English", "Francais"});
  titles.clear();
  bool cancelled = false;
  test.Ui.Ui.Plays.push_back([&](HWND dialog) {
    Select(dialog, 2, LBN_SELCHANGE);
    EXPECT_EQ(test.Table.CurrentLanguage, 2);
    EXPECT_EQ(ItemText(dialog, IDC_FORWARD_BUTTON), test.Expected(kForwardButtonText, 2));
    EXPECT_EQ(ItemText(dialog, IDC_CANCEL_BUTTON), test.Expected(kCancelButtonText, 2));
    EXPECT_EQ(Caption(dialog), "Choose Your Language");
    PressEscapeAndClose(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    Press(dialog, IDC_CANCEL_BUTTON);
    cancelled = !IsWindowVisible(dialog);
  });
  EXPECT_FALSE(RunLanguageDialog(test.Table, String("English"), NoteTitle));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(titles, (std::vector<std::string>{test.Expected(kProductTitle, 1),
                                              test.Expected(kProductTitle, 2)}));
}

TEST(LanguageDialog, DoubleClickChoosesAndTheTitleStaysWhenTheArchiveSaysSo) {
  // With the flag set no title is handed on during the dialog, and RunLanguageDialog alone sets no
  // final title, so titles stays empty.
  for (uint64_t flags : {uint64_t{0}, kFlagKeepTitleWhileChoosing}) {
    DialogTestRun test({"Deutsch", "English", "Francais"});
    test.Run.ProductFlags = flags;
    titles.clear();
    test.Ui.Ui.Plays.push_back([&](HWND dialog) { Select(dialog, 0, LBN_DBLCLK); });
    EXPECT_TRUE(RunLanguageDialog(test.Table, String("English"), NoteTitle));
    EXPECT_EQ(test.Table.CurrentLanguage, 0);
    EXPECT_EQ(titles.empty(), flags != 0) << flags;
  }
}

// A language already loaded (2) is kept and not reset, and the title comes from it.
TEST(ChooseLanguage, NoDialogWithOneLanguageOrInAutomaticMode) {
  const struct {
    std::initializer_list<const char*> Names;
    bool Automatic;
    int Loaded;
  } cases[] = {
      {{"Deutsch"}, false, 0},
      {{"Deutsch", "English", "Francais"}, true, 2},
  };
  for (const auto& c : cases) {
    DialogTestRun test(c.Names);
    test.Run.AutomaticMode = c.Automatic;
    test.Table.CurrentLanguage = c.Loaded;
    titles.clear();
    EXPECT_TRUE(ChooseLanguage(test.Run, test.Table, NoteTitle));
    EXPECT_TRUE(test.Ui.Ui.Dialogs.empty());
    EXPECT_EQ(test.Table.CurrentLanguage, c.Loaded);
    EXPECT_EQ(titles, std::vector<std::string>{test.Expected(kProductTitle, c.Loaded)});
  }
}

TEST(ChooseLanguage, TheChosenLanguageGivesTheTitle) {
  DialogTestRun test({"Deutsch", "English", "Francais"});
  titles.clear();
  test.Ui.Ui.Plays.push_back([&](HWND dialog) {
    Select(dialog, 2, LBN_SELCHANGE);
    Press(dialog, IDC_FORWARD_BUTTON);
  });
  EXPECT_TRUE(ChooseLanguage(test.Run, test.Table, NoteTitle));
  EXPECT_EQ(test.Table.CurrentLanguage, 2);
  ASSERT_FALSE(titles.empty());
  // The last title is the one ChooseLanguage sets after the dialog.
  EXPECT_EQ(titles.back(), test.Expected(kProductTitle, 2));
}

TEST(ChooseLanguageDeathTest, CancelOrNoDialogEndsTheRun) {
  // -1 is a dialog that could not be shown; _Exit(7) is reached only if ChooseLanguage returns, so
  // exit code 1 shows the run was ended inside it.
  for (INT_PTR result : {INT_PTR{IDC_CANCEL_BUTTON}, INT_PTR{-1}}) {
    EXPECT_EXIT(
        {
          DialogTestRun test({"Deutsch", "English"});
          test.Ui.Ui.DialogResults.push_back(result);
          ChooseLanguage(test.Run, test.Table, nullptr);
          std::_Exit(7);
        },
        testing::ExitedWithCode(1), "")
        << result;
  }
}

}  // namespace
}  // namespace qelu
