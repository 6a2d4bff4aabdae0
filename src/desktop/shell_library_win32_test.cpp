/*
 * Compares the class with shell32 called directly. It also checks that a library that will not
 * load, or loads without the two functions, turns every service into an empty or false answer on
 * each attempt.
 */
#include "desktop/shell_library_win32.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include "desktop/directory_variables.h"

namespace qelu {
namespace {

TEST(ShellLibrary, AnswersThroughShell32) {
  ShellLibrary shell("shell32.dll");
  ASSERT_TRUE(shell.Available());
  // For each of three folders, the class must give exactly what SHGetSpecialFolderPathA itself
  // writes for the same number.
  for (int folder : {kFolderFonts, kFolderDesktopDirectory, kFolderProgramFiles}) {
    char expected[MAX_PATH] = "";
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, expected, folder, FALSE)) << folder;
    EXPECT_EQ(shell.SpecialFolderPath(folder), expected) << folder;
  }
  EXPECT_TRUE(shell.NotifyAssociationsChanged());
  EXPECT_TRUE(shell.NotifyDirectoryUpdated(shell.SpecialFolderPath(kFolderDesktopDirectory)));
  // An empty path is refused before the shell is asked, so this is false even with the library
  // bound.
  EXPECT_FALSE(shell.NotifyDirectoryUpdated(""));
  // An unknown folder number is no folder.
  EXPECT_EQ(shell.SpecialFolderPath(0x7F), "");
}

TEST(ShellLibrary, AMissingLibraryOrFunctionIsNoService) {
  // kernel32 loads but has neither function.
  for (const char* name : {"qelu_no_such_shell.dll", "kernel32.dll"}) {
    ShellLibrary shell(name);
    // Asked again, it tries again, and says the same.
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_FALSE(shell.Available()) << name;
      EXPECT_EQ(shell.SpecialFolderPath(kFolderFonts), "") << name;
      EXPECT_FALSE(shell.NotifyAssociationsChanged()) << name;
      EXPECT_FALSE(shell.NotifyDirectoryUpdated("C:\\")) << name;
    }
  }
}

TEST(ShellLibrary, TheProcessWideServices) {
  // The free function goes through the same process-wide instance as SystemShell, so both must
  // agree.
  EXPECT_EQ(SpecialFolderPath(kFolderFonts), SystemShell().SpecialFolderPath(kFolderFonts));
  EXPECT_FALSE(SpecialFolderPath(kFolderFonts).IsEmpty());
  EXPECT_TRUE(NotifyAssociationsChanged());
  EXPECT_FALSE(NotifyDirectoryUpdated(""));
}

}  // namespace
}  // namespace qelu
