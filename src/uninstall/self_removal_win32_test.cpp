/*
 * Exercises the self-removal choices against the running system. It checks which executable the
 * batch deletes, how far the made parents reach before a protected folder, and which spellings
 * ProtectedFolders recognises.
 */
#include "uninstall/self_removal_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "core/file_system_win32.h"
#include "core/file_test_support_win32.h"
#include "core/path.h"
#include "desktop/directory_variables_win32.h"
#include "uninstall/protected_folders_win32.h"

namespace qelu {
namespace {

TEST(ExecutableToRemoveTest, OnlyTheInstalledUninstallerIsDeleted) {
  ScratchDirectory scratch;
  const String installed = scratch / "Unins.exe";
  ASSERT_TRUE(WriteRaw(installed, "uninstaller"));
  // The same file in upper case must still match through the case-insensitive comparison, and the
  // result keeps the running program's spelling.
  String running = installed;
  running.Uppercase();
  // The running program is the installed uninstaller, however spelled: the batch waits for it.
  EXPECT_EQ(Std(ExecutableToRemove(installed, running)), Std(running));
  // An installer copy started with /u: stays; the installed uninstaller goes.
  EXPECT_EQ(Std(ExecutableToRemove(installed, scratch / "setup.exe")), Std(installed));
  EXPECT_EQ(Std(ExecutableToRemove("", scratch / "setup.exe")), "");
}

TEST(ParentsToRemoveTest, StopAtTheFirstFolderTheSystemKeeps) {
  const String programs = SystemDirectoryVariables().ProgramsDir();
  const String maker = JoinPath(programs, "Maker");
  Vector<String> made;
  // The list runs nearest first: Suite, Maker, the programs folder and one more. The programs
  // folder is protected, so the walk stops there and "C:\Above" is never reached.
  for (const String& folder : {JoinPath(maker, "Suite"), maker, programs, String("C:\\Above")}) {
    made.Add(folder);
  }
  const Vector<String> parents = ParentsToRemove(made);
  ASSERT_EQ(parents.Count(), 2);
  EXPECT_EQ(Std(parents[0]), Std(JoinPath(maker, "Suite")));
  EXPECT_EQ(Std(parents[1]), Std(maker));
  EXPECT_EQ(ParentsToRemove(Vector<String>()).Count(), 0);
}

TEST(ProtectedFoldersTest, SystemAndSpecialFoldersWhateverTheirSpelling) {
  ScratchDirectory scratch;
  DirectoryVariables& variables = SystemDirectoryVariables();
  String windows_upper = WindowsDirectory();
  windows_upper.Uppercase();
  const ProtectedFolders folders;
  for (const String& path :
       {String("C:\\"), String("C:\\."), windows_upper + String("\\"), WindowsDirectory(),
        SystemDirectory(), variables.ProgramsDir(), variables.DesktopDir(),
        variables.SMProgramsDir(), variables.AppDataDir(), DirectoryPart(variables.DesktopDir()),
        JoinPath(SystemDirectory(), "..")}) {
    EXPECT_TRUE(folders.Contains(path)) << Std(path);
  }
  EXPECT_FALSE(folders.Contains(scratch / "Product"));
  EXPECT_FALSE(folders.Contains(JoinPath(variables.ProgramsDir(), "Some Product")));
}

}  // namespace
}  // namespace qelu
