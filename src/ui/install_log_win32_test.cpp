/*
 * Tests FinishInstallLog and OpenInstallLog against a real scratch directory. The fixture gives a
 * string table whose entries 40 to 43 supply the question, its caption, the finished message and
 * its caption, a scripted UI that records message boxes and hands out queued answers, a fixed
 * clock, and a seam that records opened documents instead of starting a viewer. One table of cases
 * crosses summary, automatic mode, flags, failures and answers; further tests check two blocks in
 * one file and an unwritable log. The last test starts a copy of fake_notepad.exe as the Windows
 * directory's Notepad and reads back the command line it was given.
 */
#include "ui/install_log_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_settings.h"
#include "core/file_test_support_win32.h"
#include "core/fixed_clock_test_support.h"
#include "core/path.h"
#include "core/run_win32.h"
#include "core/scripted_ui_test_support_win32.h"
#include "core/unique_handle_win32.h"
#include "ui/localized_text.h"

namespace qelu {
namespace {

// Records the documents opened for the user instead of starting a viewer.
class RecordedDocuments {
 public:
  // The seam is in force for this object's lifetime through ScopedSeams; clearing the paths drops
  // any left by an earlier test.
  RecordedDocuments() : in_force_(Seams{.ShowDocument = Record}) { Paths().clear(); }
  static std::vector<std::string>& Paths() {
    static std::vector<std::string> paths;
    return paths;
  }

 private:
  // The seam takes a plain function with no object, so the paths are kept in the function-local
  // static.
  static void Record(const char* path) { Paths().push_back(path); }
  ScopedSeams in_force_;
};

// A run with its texts, installing "100% Sure %s" into a scratch directory whose uninstall folder
// is made only when asked.
class InstallLogTest : public testing::Test {
 protected:
  // Entry 40 holds both <product> and %s, so the question shows which placeholder takes the
  // product name and which the log path; StringCount 44 makes entries 0 to 43 exist.
  InstallLogTest() : scope_(run_) {
    table_.LanguageNames.SetSize(1);
    table_.StringCount = 44;
    table_.Texts.SetSize(44);
    table_.Texts[40] = "Errors in <product> (50% done). View %s?";
    table_.Texts[41] = "View log";
    table_.Texts[42] = "<product> is installed.";
    table_.Texts[43] = "Setup complete";
    run_.Texts = &texts_;
    run_.ProductName = "100% Sure %s";
    run_.InstallDir = scratch_ / "Sure";
    run_.UninstallDir = scratch_ / "Sure\\Uninstall";
  }

  // The install directory is made first because CreateDirectoryA makes one level only; without it
  // the uninstall directory would fail too.
  void MakeUninstallDir() {
    CreateDirectoryA(run_.InstallDir.c_str(), nullptr);
    CreateDirectoryA(run_.UninstallDir.c_str(), nullptr);
  }
  std::string LogPath() const { return Std(run_.UninstallDir) + "\\Install.LOG"; }
  // Compared with "<missing>" in the cases where nothing may have been written.
  std::string Log() const { return ReadRaw(LogPath().c_str()); }

  ScratchDirectory scratch_;
  StringTable table_;
  qelu::Run run_;
  // Declared after table_ and run_ because it is built from both of them.
  StringTableTexts texts_{table_, &run_.ProductName, nullptr};
  ScopedRun scope_;
  // 16:05:07 on 9 March 2024 shows as "9-Mar-2024 4:05:07p" in every header below.
  FixedClock clock_{{2024, 3, 9, 16, 5, 7}};
  RecordedDocuments documents_;
  ScopedScriptedUi ui_;
};

TEST_F(InstallLogTest, InstallLogPathIsInTheUninstallDirectory) {
  EXPECT_EQ(Std(InstallLogPath(run_)), LogPath());
}

// The header has no "Install type" line because no case sets kFlagUninstall, and "2.0" gives the
// "Product version" line.
TEST_F(InstallLogTest, SummaryQuestionLogAndViewer) {
  const std::string header =
      "\r\nInstallation log for: 100% Sure %s\r\n"
      "Install date: 9-Mar-2024 4:05:07p\r\n"
      "Install location: " +
      Std(run_.InstallDir) +
      "\r\n"
      "Installer version: 16.0\r\n"
      "Product version: 2.0\r\n"
      "\r\n";
  // <product> becomes the product name and %s the log path, while the %s inside the product name
  // and "50%" stay as written.
  const std::string question = "Errors in 100% Sure %s (50% done). View " + LogPath() + "?";
  struct Case {
    const char* Name;
    bool Automatic;
    uint64_t Flags;
    bool Summary;
    const char* Failures;
    // The one answer queued for the case; cases that show no box leave it unused.
    int Answer;
    // What the user sees and what is left.
    std::vector<RecordedBox> Boxes;
    std::string Report;
    std::string Log;  // "<missing>": nothing written
    // Whether the log path was handed to the ShowDocument seam.
    bool Viewed;
  } cases[] = {
      {"finished, no log asked for",
       false,
       0,
       true,
       "",
       IDOK,
       {{nullptr, "100% Sure %s is installed.", "Setup complete", MB_ICONINFORMATION}},
       "Setup complete\r\n\r\n",
       "<missing>",
       false},
      {"finished quietly",
       false,
       kFlagNoCompletionMessage,
       true,
       "",
       IDOK,
       {},
       "Setup complete\r\n\r\n",
       "<missing>",
       false},
      {"finished automatically, log asked for",
       true,
       kFlagAlwaysWriteLog,
       true,
       "",
       IDOK,
       {},
       "Setup complete\r\n\r\n",
       header + "Setup complete\r\n\r\n",
       false},
      {"finished without summary",
       false,
       kFlagAlwaysWriteLog,
       false,
       "",
       IDOK,
       {},
       "",
       header,
       false},
      {"failures, log declined",
       false,
       0,
       true,
       "Failed.\r\n\r\n",
       IDNO,
       {{nullptr, question, "View log", MB_ICONINFORMATION | MB_YESNO}},
       "Failed.\r\n\r\n",
       header + "Failed.\r\n\r\n",
       false},
      {"failures, log viewed",
       false,
       0,
       true,
       "Failed.\r\n\r\n",
       IDYES,
       {{nullptr, question, "View log", MB_ICONINFORMATION | MB_YESNO}},
       "Failed.\r\n\r\n",
       header + "Failed.\r\n\r\n",
       true},
      {"failures, automatic",
       true,
       0,
       true,
       "Failed.\r\n\r\n",
       IDYES,
       {},
       "Failed.\r\n\r\n",
       header + "Failed.\r\n\r\n",
       false},
  };
  // Each case starts from a fresh, empty uninstall directory and cleared boxes and documents, so
  // no case appends to the log of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchDirectory::RemoveTree(run_.InstallDir);
    MakeUninstallDir();
    ui_.Ui.Boxes.clear();
    ui_.Ui.Answers = {c.Answer};
    RecordedDocuments::Paths().clear();
    run_.AutomaticMode = c.Automatic;
    run_.ProductFlags = c.Flags;
    String report = c.Failures;
    // Display version "2.0", and not over an earlier installation, so "Install type" would read
    // "New" if it were written.
    FinishInstallLog(run_, "2.0", false, c.Summary, report);
    ASSERT_EQ(ui_.Ui.Boxes.size(), c.Boxes.size());
    for (size_t i = 0; i < c.Boxes.size(); ++i) {
      EXPECT_EQ(ui_.Ui.Boxes[i].Text, c.Boxes[i].Text);
      EXPECT_EQ(ui_.Ui.Boxes[i].Caption, c.Boxes[i].Caption);
      EXPECT_EQ(ui_.Ui.Boxes[i].Flags, c.Boxes[i].Flags);
    }
    EXPECT_EQ(Std(report), c.Report);
    EXPECT_EQ(Log(), c.Log);
    EXPECT_EQ(RecordedDocuments::Paths(),
              c.Viewed ? std::vector<std::string>{LogPath()} : std::vector<std::string>{});
  }
}

// Two runs append to the same file. The first has no failures and so gains "Setup complete"; the
// second has a failure, so it gains nothing and, being automatic, asks nothing. Display versions
// "" and " " both leave out the "Product version" line.
TEST_F(InstallLogTest, EachInstallationAddsItsBlock) {
  MakeUninstallDir();
  run_.ProductFlags = kFlagAlwaysWriteLog | kFlagUninstall;
  run_.AutomaticMode = true;
  run_.InstallLog = "Deleted file: C:\\old.dll\r\n";
  String first;
  FinishInstallLog(run_, "", false, true, first);

  // This later clock dates the second block "10-Mar-2024 9:00:00a".
  FixedClock later({2024, 3, 10, 9, 0, 0});
  run_.InstallLog.Clear();
  String second = "Failed to register 'C:\\a.dll' for deletion: denied\r\n";
  // replaced_previous true turns "Install type" into "Reinstall".
  FinishInstallLog(run_, " ", true, true, second);

  const std::string location = "Install location: " + Std(run_.InstallDir) + "\r\n";
  EXPECT_EQ(Log(),
            "\r\nInstallation log for: 100% Sure %s\r\n"
            "Install date: 9-Mar-2024 4:05:07p\r\n"
            "Install type: New\r\n" +
                location +
                "Installer version: 16.0\r\n"
                "\r\n"
                "Deleted file: C:\\old.dll\r\n"
                "\r\n"
                "Setup complete\r\n"
                "\r\n"
                "\r\nInstallation log for: 100% Sure %s\r\n"
                "Install date: 10-Mar-2024 9:00:00a\r\n"
                "Install type: Reinstall\r\n" +
                location +
                "Installer version: 16.0\r\n"
                "\r\n"
                "Failed to register 'C:\\a.dll' for deletion: denied\r\n");
}

// No uninstall directory is made, so the append fails. The question still shows and is answered
// yes, yet no document is opened and no pause is recorded, so the write is not tried again.
TEST_F(InstallLogTest, ALogThatCannotBeWrittenIsNeitherRetriedNorOpened) {
  // No uninstall directory: the log cannot even be created.
  RecordedPauses pauses;
  ui_.Ui.Answers = {IDYES};
  String report = "Failed.\r\n\r\n";
  FinishInstallLog(run_, "", false, true, report);
  EXPECT_EQ(ui_.Ui.Boxes.size(), 1u);
  EXPECT_EQ(Log(), "<missing>");
  EXPECT_TRUE(pauses.Pauses.empty());
  EXPECT_TRUE(RecordedDocuments::Paths().empty());
}

using UniqueChangeNotification = UniqueAny<HandleTraits<HANDLE, FindCloseChangeNotification, -1>>;

// Waits until path appears in directory, woken by each change of the directory's file names; the
// bound only keeps a program that never starts from stalling the suite.
bool AppearsIn(const String& directory, const String& path) {
  // Watches file-name changes in this directory only (FALSE: not its subtree), which covers the
  // creation of the awaited file.
  const UniqueChangeNotification change(
      FindFirstChangeNotificationA(directory.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME));
  if (!change) return false;
  const DWORD start = GetTickCount();
  while (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    // Unsigned subtraction stays right when the tick count wraps; 120000 ms is two minutes.
    if (GetTickCount() - start > 120000) return false;
    // At most one second per wait and then re-armed; the attribute is checked again each round, so
    // a change that came before the wait is not missed.
    WaitForSingleObject(change.Get(), 1000);
    FindNextChangeNotification(change.Get());
  }
  return true;
}

// A log the shell has no program for is opened by the Notepad of the Windows directory given, as
// one argument however many blanks its path holds.
TEST(OpenInstallLog, NotepadOfTheWindowsDirectoryWithThePathInQuotes) {
  ScratchDirectory scratch;
  const String windows = scratch / "My Windows";
  const String logs = scratch / "Program Files";
  ASSERT_TRUE(CreateDirectoryA(windows.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(logs.c_str(), nullptr));
  // The copy is named notepad.exe inside "My Windows", a directory whose name holds a blank, to
  // show the quotes keep it one path.
  const String fake = PathInProgramDirectory("fake_notepad.exe");
  ASSERT_TRUE(CopyFileA(fake.c_str(), JoinPath(windows, "notepad.exe").c_str(), FALSE));
  // An extension with no program registered, so the shell fails and the Notepad path is taken.
  const String log = JoinPath(logs, "100% Sure %s.qelu-log-without-program");
  ASSERT_TRUE(WriteRaw(log, "log"));

  OpenInstallLog(log, windows);
  // The test expects the started program to write its command line to command_line.txt beside
  // itself.
  const String recorded = JoinPath(windows, "command_line.txt");
  ASSERT_TRUE(AppearsIn(windows, recorded));
  // The whole command line is compared, both paths in quotes.
  EXPECT_EQ(ReadRaw(recorded), "\"" + Std(windows) + "\\notepad.exe\" \"" + Std(log) + "\"");
}

}  // namespace
}  // namespace qelu
