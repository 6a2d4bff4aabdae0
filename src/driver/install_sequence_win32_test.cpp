/*
 * Tests the phases the driver decides itself and the installation-directory tests, through a
 * scripted UI that records each message box and plays back scripted answers. SequenceTexts puts
 * each text's id at its front, so a recorded box shows which text was chosen; for example "1 start
 * <product>" appears as "1 start Test Product". The death tests run the call in a child process
 * and expect exit code 1. The std::_Exit(7) after each call turns a call that wrongly returns into
 * a failure, since 7 is not the code expected. The directory tests work in a scratch directory, so
 * the directories they create do not outlive the test.
 */
#include "driver/install_sequence_win32.h"

#include <gtest/gtest.h>

#include "core/death_test_support_win32.h"
#include "core/file_system_win32.h"
#include "core/file_test_support_win32.h"
#include "core/scripted_ui_test_support_win32.h"
#include "desktop/directory_variables_win32.h"
#include "driver/install_directory_win32.h"
#include "driver/run_texts_test_support_win32.h"

namespace qelu {
namespace {

// The texts of the sequence's questions, with their ids in them so that a test sees which one.
test::RunWithTexts SequenceTexts() {
  // The %c and %s fields are filled in by the code under test; a drive letter appears in upper
  // case, as the "16 drive Q:" case shows.
  return {{1, "1 start <product>"},
          {2, "2 reinstall caption"},
          {3, "3 previous"},
          {4, "4 same"},
          {5, "5 older"},
          {6, "6 newer"},
          {7, "7 over it?"},
          {9, "9 refused"},
          {14, "14 invalid"},
          {16, "16 drive %c:"},
          {17, "17 root"},
          {18, "18 into %s"},
          {19, "19 needs %s on %c: with %s free"},
          {20, "20 question caption"},
          {21, "21 error caption"},
          {22, "22 exists %s"},
          {23, "23 create %s"},
          {24, "24 folder caption"},
          {25, "25 could not create"},
          {37, "37 restart?"},
          {65, "65 start caption"},
          {66, "66 network"},
          {72, "72 too old"},
          {73, "73 cannot write %s"}};
}

TEST(AskStartQuestion, AskedUnlessAutomaticOrLeftOut) {
  struct Case {
    bool Automatic;
    uint64_t Flags;
    bool Asked;
  };
  // Three cases: an interactive run is asked; an automatic run and kFlagNoStartQuestion are both
  // silent.
  const Case cases[] = {{false, 0, true}, {true, 0, false}, {false, kFlagNoStartQuestion, false}};
  for (const Case& c : cases) {
    test::RunWithTexts texts = SequenceTexts();
    texts.TestRun.AutomaticMode = c.Automatic;
    texts.TestRun.ProductFlags = c.Flags;
    ScopedScriptedUi ui;
    // One Yes is scripted, so the asked case returns instead of ending the process.
    ui.Ui.Answers = {IDYES};
    AskStartQuestion(texts.TestRun);
    // ASSERT rather than EXPECT, so that Boxes[0] is never read when no box was recorded.
    ASSERT_EQ(ui.Ui.Boxes.size(), c.Asked ? 1u : 0u) << c.Automatic << " " << c.Flags;
    if (!c.Asked) continue;
    EXPECT_EQ(ui.Ui.Boxes[0].Text, "1 start Test Product");
    EXPECT_EQ(ui.Ui.Boxes[0].Caption, "65 start caption");
    EXPECT_EQ(ui.Ui.Boxes[0].Flags, UINT{MB_YESNO | MB_ICONINFORMATION});
  }
}

TEST(AskStartQuestionDeathTest, AnythingButYesEndsTheRun) {
  // StderrUi writes the box to stderr, where the regex matches it. Its answer is not Yes, so the
  // run ends with code 1 before _Exit(7) is reached.
  EXPECT_EXIT(
      {
        test::RunWithTexts texts = SequenceTexts();
        StderrUi ui;
        ScopedSeams seams(Seams{.Ui = &ui});
        AskStartQuestion(texts.TestRun);
        std::_Exit(7);
      },
      testing::ExitedWithCode(1), "text=1 start Test Product\\|");
}

TEST(InstallOverPreviousInstallation, TheQuestionNamesTheVersionsAndTheLocation) {
  struct Case {
    uint64_t Flags;
    const char* Previous;
    const char* Minimum;
    std::vector<std::string> Texts;
  };
  // The product version is 1.4. With the comparison flag, 1.4 gives "same", 1.0 "older", 2.0
  // "newer" and an empty version "previous". On minimums, 1.0 is warned below 1.2 while 1.2 is
  // not. A previous 1.2 with an empty minimum is still warned, but an empty previous version is
  // not. kFlagNoReinstallQuestion shows nothing and still reinstalls.
  const Case cases[] = {
      {kFlagUninstall, "1.0", "", {"3 previous\r\nC:\\Old\r\n\r\n7 over it?"}},
      {kFlagUninstall | kFlagCompareInstalledVersion,
       "1.4",
       "",
       {"4 same\r\nC:\\Old\r\n\r\n7 over it?"}},
      {kFlagUninstall | kFlagCompareInstalledVersion,
       "1.0",
       "",
       {"5 older\r\nC:\\Old\r\n\r\n7 over it?"}},
      {kFlagUninstall | kFlagCompareInstalledVersion,
       "2.0",
       "",
       {"6 newer\r\nC:\\Old\r\n\r\n7 over it?"}},
      {kFlagUninstall | kFlagCompareInstalledVersion,
       "",
       "",
       {"3 previous\r\nC:\\Old\r\n\r\n7 over it?"}},
      {kFlagUninstall | kFlagWarnBelowMinimumUpgrade,
       "1.0",
       "1.2",
       {"3 previous\r\nC:\\Old\r\n\r\n7 over it?", "72 too old"}},
      {kFlagUninstall | kFlagWarnBelowMinimumUpgrade,
       "1.2",
       "1.2",
       {"3 previous\r\nC:\\Old\r\n\r\n7 over it?"}},
      {kFlagUninstall | kFlagWarnBelowMinimumUpgrade,
       "1.2",
       "",
       {"3 previous\r\nC:\\Old\r\n\r\n7 over it?", "72 too old"}},
      {kFlagUninstall | kFlagWarnBelowMinimumUpgrade,
       "",
       "",
       {"3 previous\r\nC:\\Old\r\n\r\n7 over it?"}},
      {kFlagUninstall | kFlagNoReinstallQuestion, "1.0", "", {}},
  };
  for (const Case& c : cases) {
    test::RunWithTexts texts = SequenceTexts();
    texts.TestRun.ProductFlags = c.Flags;
    // Set only to show that the previous location wins over it.
    texts.TestRun.InstallDir = "C:\\From The Command Line";
    ArchiveSettings settings;
    settings.DisplayVersion = "1.4";
    settings.MinimumUpgradeVersion = c.Minimum;
    InstallState state;
    state.PreviousLocation = "C:\\Old";
    state.PreviousVersion = c.Previous;
    // No answers are scripted, yet the run goes on past both questions, so what this scripted UI
    // answers when it has none counts as Yes and as OK.
    ScopedScriptedUi ui;
    const String directory = InstallOverPreviousInstallation(texts.TestRun, settings, state);
    std::vector<std::string> shown;
    for (const RecordedBox& box : ui.Ui.Boxes) shown.push_back(box.Text);
    EXPECT_EQ(shown, c.Texts) << c.Flags << " " << c.Previous;
    if (!ui.Ui.Boxes.empty()) {
      EXPECT_EQ(ui.Ui.Boxes[0].Caption, "2 reinstall caption");
      EXPECT_EQ(ui.Ui.Boxes[0].Flags, UINT{MB_YESNO | MB_ICONQUESTION});
    }
    if (ui.Ui.Boxes.size() > 1) {
      EXPECT_EQ(ui.Ui.Boxes[1].Caption, "20 question caption");
      EXPECT_EQ(ui.Ui.Boxes[1].Flags, UINT{MB_OKCANCEL | MB_ICONQUESTION});
    }
    // The previous location wins over the command line's directory.
    EXPECT_EQ(directory, "C:\\Old");
    EXPECT_TRUE(state.Reinstall);
  }
}

TEST(InstallOverPreviousInstallationDeathTest, RefusedEvenInAutomaticMode) {
  // Automatic mode does not hide the refusal: the error box is recorded with 0x10, the value of
  // MB_ICONERROR.
  EXPECT_EXIT(
      {
        test::RunWithTexts texts = SequenceTexts();
        texts.TestRun.AutomaticMode = true;
        texts.TestRun.ProductFlags = kFlagRefuseReinstall | kFlagUninstall;
        StderrUi ui;
        ScopedSeams seams(Seams{.Ui = &ui});
        InstallState state;
        InstallOverPreviousInstallation(texts.TestRun, ArchiveSettings(), state);
        std::_Exit(7);
      },
      testing::ExitedWithCode(1), "caption=21 error caption flags=0x10 text=9 refused\\|");
}

TEST(InstallOverPreviousInstallationDeathTest, AnythingButOkToTheOldVersionEndsTheRun) {
  // Yes to the reinstall question, then Cancel to the old-version warning. The previous version
  // 0.1 against an empty minimum is warned, as in the 1.2 case above.
  EXPECT_EXIT(
      {
        test::RunWithTexts texts = SequenceTexts();
        texts.TestRun.ProductFlags = kFlagUninstall | kFlagWarnBelowMinimumUpgrade;
        ScriptedUi answers;
        answers.Answers.push_back(IDYES);
        answers.Answers.push_back(IDCANCEL);
        ScopedSeams seams(Seams{.Ui = &answers});
        InstallState state;
        state.PreviousVersion = "0.1";
        InstallOverPreviousInstallation(texts.TestRun, ArchiveSettings(), state);
        std::_Exit(7);
      },
      testing::ExitedWithCode(1), "");
}

TEST(WantsRestart, AskedOrNotAsTheFlagsSay) {
  struct Case {
    uint64_t Flags;
    bool Automatic;
    int Answer;
    bool Asked;
    bool Wanted;
  };
  // The fourth case restarts without a box even though No is scripted, because an automatic run
  // without kFlagAskRestartInAutomaticMode is never asked.
  const Case cases[] = {
      {0, false, IDYES, false, false},
      {kFlagRestartRequired, false, IDYES, true, true},
      {kFlagRestartRequired, false, IDNO, true, false},
      {kFlagRestartRequired, true, IDNO, false, true},
      {kFlagRestartRequired | kFlagAskRestartInAutomaticMode, true, IDNO, true, false},
      {kFlagRestartRequired | kFlagAskRestartInAutomaticMode, true, IDYES, true, true},
  };
  for (const Case& c : cases) {
    test::RunWithTexts texts = SequenceTexts();
    texts.TestRun.ProductFlags = c.Flags;
    texts.TestRun.AutomaticMode = c.Automatic;
    ScopedScriptedUi ui;
    ui.Ui.Answers = {c.Answer};
    EXPECT_EQ(WantsRestart(texts.TestRun), c.Wanted) << c.Flags << " " << c.Automatic;
    ASSERT_EQ(ui.Ui.Boxes.size(), c.Asked ? 1u : 0u) << c.Flags << " " << c.Automatic;
    if (!c.Asked) continue;
    EXPECT_EQ(ui.Ui.Boxes[0].Text, "37 restart?");
    EXPECT_EQ(ui.Ui.Boxes[0].Caption, "20 question caption");
    EXPECT_EQ(ui.Ui.Boxes[0].Flags, UINT{MB_YESNO | MB_ICONQUESTION});
  }
}

// The directory dialog's answers as the user sees them refused or accepted.
TEST(AcceptInstallDirectory, RefusalsAndQuestions) {
  ScratchDirectory scratch;
  const String existing = scratch / "Existing";
  ASSERT_TRUE(CreateDirectoryA(existing.c_str(), nullptr));
  // The expanded program-files directory, used to reach the "18 into" refusal.
  String program_files = "%ProgramsDir%";
  (void)ExpandDirectoryVariables(program_files);
  struct Case {
    String Directory;
    uint64_t Flags;
    std::vector<int> Answers;
    bool Accepted;
    bool ExistsAfter;
    std::vector<std::string> Texts;
  };
  // The cases in order: a blank answer is refused without a word; a '|' character and a relative
  // path are invalid; a network path is refused only under kFlagRefuseNetworkPaths; drive q: is
  // taken to be absent and reported as Q:. A root and the program-files directory are refused
  // though they exist. The existing directory padded with spaces is accepted after trimming.
  // kFlagConfirmDirectory asks "exists" or "create", and No leaves the new folder uncreated. A
  // nested new path is created whole.
  const Case cases[] = {
      {"  ", 0, {}, false, false, {}},
      {"C:\\a|b", 0, {}, false, false, {"14 invalid\r\nC:\\a|b"}},
      {"relative", 0, {}, false, false, {"14 invalid\r\nrelative"}},
      {"\\\\server\\share", kFlagRefuseNetworkPaths, {}, false, false, {"66 network"}},
      {"q:\\Product", 0, {}, false, false, {"16 drive Q:"}},
      {"C:\\", 0, {}, false, true, {"17 root"}},
      {program_files + "\\", 0, {}, false, true, {"18 into " + std::string(program_files.c_str())}},
      {" " + existing + " ", 0, {}, true, true, {}},
      {existing,
       kFlagConfirmDirectory,
       {IDYES},
       true,
       true,
       {"22 exists " + std::string(existing.c_str())}},
      {scratch / "New",
       kFlagConfirmDirectory,
       {IDNO},
       false,
       false,
       {"23 create " + std::string((scratch / "New").c_str())}},
      {scratch / "New\\Deeper", 0, {}, true, true, {}},
      {existing + "\\Below",
       kFlagConfirmDirectory,
       {IDYES},
       true,
       true,
       {"23 create " + std::string((existing + "\\Below").c_str())}},
  };
  for (const Case& c : cases) {
    test::RunWithTexts texts = SequenceTexts();
    texts.TestRun.ProductFlags = c.Flags;
    String directory = c.Directory;
    ScopedScriptedUi ui;
    ui.Ui.Answers.assign(c.Answers.begin(), c.Answers.end());
    EXPECT_EQ(AcceptInstallDirectory(texts.TestRun, ArchiveHeader(), directory), c.Accepted)
        << c.Directory.c_str();
    std::vector<std::string> shown;
    for (const RecordedBox& box : ui.Ui.Boxes) shown.push_back(box.Text);
    EXPECT_EQ(shown, c.Texts) << c.Directory.c_str();
    String trimmed = c.Directory;
    trimmed.Trim();
    // The argument is trimmed in place whether or not it is accepted.
    EXPECT_EQ(directory, trimmed);
    // A network path is never looked at: the test machine has no such server.
    if (trimmed.IsEmpty() || trimmed.StartsWith("\\\\")) continue;
    EXPECT_EQ(DirectoryExists(trimmed), c.ExistsAfter) << c.Directory.c_str();
  }
}

TEST(AcceptInstallDirectory, TooLittleSpaceAsksWhetherToGoOn) {
  ScratchDirectory scratch;
  ArchiveHeader header;
  // 2^17 files of 2^30 bytes: more than any drive of the test machine holds.
  header.FileSizes.SetSize(1 << 17);
  for (int i = 0; i < header.FileSizes.Count(); ++i) header.FileSizes[i] = 1u << 30;
  const String needed = String::ByteCountText(int64_t{1} << 47);
  for (int answer : {IDNO, IDYES}) {
    test::RunWithTexts texts = SequenceTexts();
    String directory = scratch / "Product";
    ScopedScriptedUi ui;
    ui.Ui.Answers = {answer};
    // Only Yes accepts the directory; No refuses it after the same single question.
    EXPECT_EQ(AcceptInstallDirectory(texts.TestRun, header, directory), answer == IDYES);
    ASSERT_EQ(ui.Ui.Boxes.size(), 1u);
    const std::string text = ui.Ui.Boxes[0].Text;
    const std::string start = "19 needs " + std::string(needed.c_str()) + " on ";
    EXPECT_EQ(text.substr(0, start.size()), start);
    // The drive letter appears in upper case; clearing bit 0x20 turns an ASCII lower-case letter
    // into its upper-case form.
    EXPECT_EQ(text[start.size()], scratch.Path()[0] & ~0x20);
    EXPECT_EQ(ui.Ui.Boxes[0].Caption, "20 question caption");
    EXPECT_EQ(ui.Ui.Boxes[0].Flags, UINT{MB_YESNO | MB_ICONERROR});
  }
}

TEST(AcceptInstallDirectory, ADirectoryThatCannotBeCreatedSaysWhy) {
  ScratchDirectory scratch;
  const String file = scratch / "file.txt";
  // A file stands where a folder of the path must go, so creating the directory below it fails.
  CloseHandle(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  test::RunWithTexts texts = SequenceTexts();
  String directory = file + "\\Product";
  ScopedScriptedUi ui;
  EXPECT_FALSE(AcceptInstallDirectory(texts.TestRun, ArchiveHeader(), directory));
  ASSERT_EQ(ui.Ui.Boxes.size(), 1u);
  const std::string start = "25 could not create\r\n" + std::string(directory.c_str());
  // Only the start of the text is compared, since more text may follow the directory.
  EXPECT_EQ(ui.Ui.Boxes[0].Text.substr(0, start.size()), start);
  EXPECT_EQ(ui.Ui.Boxes[0].Caption, "21 error caption");
}

// The dialog comes back without a word after a blank answer and with the reason after a refused
// one, until a directory is accepted.
TEST(ChooseInstallDirectory, TheDialogAgainUntilADirectoryIsAccepted) {
  ScratchDirectory scratch;
  const String chosen = scratch / "Chosen";
  test::RunWithTexts texts = SequenceTexts();
  ScopedScriptedUi ui;
  std::vector<std::string> shown;
  // Each play reads what the dialog shows, types one answer and clicks: first a blank, then a
  // root, then a new folder.
  for (const String& answer : {String("   "), String("C:\\"), chosen}) {
    ui.Ui.Plays.push_back([&shown, answer](HWND dialog) {
      char text[MAX_PATH] = "";
      GetDlgItemTextA(dialog, 1015, text, MAX_PATH);
      shown.push_back(text);
      SetDlgItemTextA(dialog, 1015, answer.c_str());
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);
    });
  }
  const String accepted = ChooseInstallDirectory(texts.TestRun, ArchiveHeader(), "C:\\Default");
  // After the blank answer the dialog comes back empty without a box. After "C:\" it comes back
  // with "C:\" still in it and one "17 root" box.
  EXPECT_EQ(shown, (std::vector<std::string>{"C:\\Default", "", "C:\\"}));
  ASSERT_EQ(ui.Ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Ui.Boxes[0].Text, "17 root");
  EXPECT_EQ(accepted, chosen);
  EXPECT_TRUE(DirectoryExists(chosen));
}

TEST(ChooseInstallDirectoryDeathTest, CancelEndsTheRun) {
  EXPECT_EXIT(
      {
        test::RunWithTexts texts = SequenceTexts();
        ScopedScriptedUi ui;
        ui.Ui.DialogResults = {0};
        (void)ChooseInstallDirectory(texts.TestRun, ArchiveHeader(), String());
        std::_Exit(7);
      },
      testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace qelu
