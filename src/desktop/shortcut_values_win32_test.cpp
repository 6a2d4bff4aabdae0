/*
 * Runs SettleShortcut over a table of records inside a scratch install tree. Each settled field is
 * compared with the expected text after the <I> and <U> markers are replaced by the run's
 * directories. A single directory-variable set serves every row, and each row starts from a fresh
 * ShortcutSpec.
 */
#include "desktop/shortcut_values_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/file_test_support_win32.h"
#include "desktop/shortcut_test_support_win32.h"

namespace qelu {
namespace {

TEST(ShortcutValuesTest, RecordTextsAreSettledAsTheLinksTakeThem) {
  ScratchDirectory scratch;
  // Supplies the default-name string "Shortcut to %s", which the rows with an empty name expect.
  FakeTexts texts = ShortcutTexts();
  qelu::Run run;
  run.Texts = &texts;
  run.InstallDir = scratch / "App";
  run.UninstallDir = scratch / "App\\Uninstall";
  // TestFolders reads InstallDir and UninstallDir through CurrentRun(), so this run must be in
  // force before the variables are used.
  ScopedRun in_force(run);
  // Data must exist as a directory and notes.exe as a file. The working-directory rows that expect
  // <I>\Data, or expect the fallback for a file, depend on both.
  ASSERT_TRUE(CreateDirectoryChain(scratch / "App\\Data"));
  ASSERT_TRUE(WriteRaw(scratch / "App\\notes.exe", "program"));
  // ShellFolders stays empty, because these rows use only the run's directories.
  TestFolders sources;
  DirectoryVariables variables(sources);

  // <I> stands for InstallDir and <U> for UninstallDir, in the records and in what they become.
  struct Case {
    bool ExpandTarget;
    const char* Target;
    const char* Name;
    const char* Icon;
    const char* Arguments;
    const char* WorkingDir;
    const char* SettledTarget;
    const char* SettledName;
    const char* SettledIcon;
    const char* SettledArguments;
    const char* SettledWorkingDir;
  };
  // Rows show that with ExpandTarget off a literal %InstallDir% stays in the target, while the
  // arguments and working directory are always expanded. Blank, quoted-blank, missing and file
  // working directories become <I>. A relative icon is joined to <U>, an icon that names a
  // variable ends under <I>, and an absolute icon is kept.
  const Case cases[] = {
      {true, "%InstallDir%\\notes.exe", "Notes", "", "/open \"%InstallDir%\\a b.txt\"",
       "%InstallDir%\\Data", "<I>\\notes.exe", "Notes", "", "/open \"<I>\\a b.txt\"", "<I>\\Data"},
      // The file phase's records name the installed file as it is.
      {false, "<I>\\%InstallDir%.exe", "Notes", "", "", "", "<I>\\%InstallDir%.exe", "Notes", "",
       "", "<I>"},
      {false, "<I>\\notes.exe", "Blank", "", "", " \t\r\n", "<I>\\notes.exe", "Blank", "", "",
       "<I>"},
      {false, "<I>\\notes.exe", "Quoted", "", "", " \" %InstallDir%\\Data \" ", "<I>\\notes.exe",
       "Quoted", "", "", "<I>\\Data"},
      {false, "<I>\\notes.exe", "Quoted blank", "", "", "\"  \"", "<I>\\notes.exe", "Quoted blank",
       "", "", "<I>"},
      {false, "<I>\\notes.exe", "Missing", "", "", "%InstallDir%\\Missing", "<I>\\notes.exe",
       "Missing", "", "", "<I>"},
      {false, "<I>\\notes.exe", "A file", "", "", "%InstallDir%\\notes.exe", "<I>\\notes.exe",
       "A file", "", "", "<I>"},
      {false, "<I>\\notes.exe", "Setup", "", "~\"%InstallDir%\\tool.exe\"  /setup", "",
       "<I>\\tool.exe", "Setup", "", "/setup", "<I>"},
      {false, "<I>\\notes.exe", "", "", "", "", "<I>\\notes.exe", "Shortcut to notes.exe", "", "",
       "<I>"},
      {true, "<I>\\notes.exe", "", "", "~\"%InstallDir%\\tool.exe\"", "", "<I>\\tool.exe",
       "Shortcut to tool.exe", "", "", "<I>"},
      {false, "<I>\\notes.exe", "Notes", "Icons\\notes.ico", "", "", "<I>\\notes.exe", "Notes",
       "<U>\\Icons\\notes.ico", "", "<I>"},
      {false, "<I>\\notes.exe", "Notes", " %InstallDir%\\tool.ico", "", "", "<I>\\notes.exe",
       "Notes", "<I>\\tool.ico", "", "<I>"},
      {false, "<I>\\notes.exe", "Notes", "C:\\Icons\\x.ico", "", "", "<I>\\notes.exe", "Notes",
       "C:\\Icons\\x.ico", "", "<I>"},
  };
  // Swaps the markers for the real scratch paths, so one table works wherever the scratch
  // directory lands.
  const auto in_run = [&](const char* text) {
    String result(text);
    result.Replace("<I>", run.InstallDir.c_str());
    result.Replace("<U>", run.UninstallDir.c_str());
    return result;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ShortcutSpec shortcut;
    shortcut.ExpandTarget = c.ExpandTarget;
    shortcut.Target = in_run(c.Target);
    shortcut.Name = c.Name;
    shortcut.Icon = c.Icon;
    shortcut.Arguments = c.Arguments;
    shortcut.WorkingDir = c.WorkingDir;
    // The run's own directories are passed in, so the working-directory fallback and the icon base
    // match the markers.
    SettleShortcut(shortcut, variables, run.InstallDir, run.UninstallDir);
    EXPECT_EQ(Std(shortcut.Target), Std(in_run(c.SettledTarget)));
    EXPECT_EQ(Std(shortcut.Name), c.SettledName);
    EXPECT_EQ(Std(shortcut.Icon), Std(in_run(c.SettledIcon)));
    EXPECT_EQ(Std(shortcut.Arguments), Std(in_run(c.SettledArguments)));
    EXPECT_EQ(Std(shortcut.WorkingDir), Std(in_run(c.SettledWorkingDir)));
  }
}

}  // namespace
}  // namespace qelu
