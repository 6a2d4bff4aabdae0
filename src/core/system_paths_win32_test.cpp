/*
 * Checks SystemPaths against the Win32 calls it wraps, on the real system. It covers the Windows
 * directory, a temporary directory that exists and ends without a backslash unless it is a root,
 * the command interpreter, and that a second InitSystemPaths keeps the first results. Each test
 * restores TMP, TEMP or COMSPEC right after the init.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "core/system_paths.h"

namespace qelu {
namespace {

bool IsDirectory(const String& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(SystemPaths, ComputedOnceFromTheSystem) {
  SystemPaths paths;
  paths.InitSystemPaths();

  char windows[MAX_PATH] = "";
  GetWindowsDirectoryA(windows, MAX_PATH);
  EXPECT_STREQ(paths.WindowsDir().c_str(), windows);

  EXPECT_FALSE(paths.TempDir().IsEmpty());
  // Length 3 is a bare drive root such as C:\, which keeps its backslash.
  EXPECT_TRUE(!paths.TempDir().LastIs('\\') || paths.TempDir().Length() == 3);
  EXPECT_TRUE(IsDirectory(paths.TempDir())) << paths.TempDir().c_str();

  char comspec[MAX_PATH] = "";
  ExpandEnvironmentStringsA("%comspec%", comspec, MAX_PATH);
  EXPECT_EQ(paths.CommandInterpreter(), CommandInterpreterPath(comspec, windows));

  // A second call does nothing, whatever changed in between.
  String before = paths.CommandInterpreter();
  // Read again, this COMSPEC would give a quoted path, so an unchanged result shows the second
  // init did nothing.
  SetEnvironmentVariableA("COMSPEC", "C:\\Other Shell\\sh.exe");
  paths.InitSystemPaths();
  SetEnvironmentVariableA("COMSPEC", comspec);
  EXPECT_EQ(paths.CommandInterpreter(), before);
}

TEST(SystemPaths, ADriveRootAsTemporaryDirectoryKeepsItsBackslash) {
  char tmp[MAX_PATH] = "", temp[MAX_PATH] = "";
  GetEnvironmentVariableA("TMP", tmp, MAX_PATH);
  GetEnvironmentVariableA("TEMP", temp, MAX_PATH);
  SetEnvironmentVariableA("TMP", "C:\\");
  SetEnvironmentVariableA("TEMP", "C:\\");
  SystemPaths paths;
  paths.InitSystemPaths();
  // An empty saved value is restored by passing null, which removes the variable.
  SetEnvironmentVariableA("TMP", tmp[0] ? tmp : nullptr);
  SetEnvironmentVariableA("TEMP", temp[0] ? temp : nullptr);
  EXPECT_STREQ(paths.TempDir().c_str(), "C:\\");
}

TEST(SystemPaths, FallsBackToCommandComWithoutComspec) {
  char comspec[MAX_PATH] = "";
  ExpandEnvironmentStringsA("%comspec%", comspec, MAX_PATH);
  // With COMSPEC removed, the expansion comes back as %comspec%, so the path falls back to
  // command.com in the Windows directory.
  SetEnvironmentVariableA("COMSPEC", nullptr);
  SystemPaths paths;
  paths.InitSystemPaths();
  SetEnvironmentVariableA("COMSPEC", comspec);
  String expected = paths.WindowsDir();
  expected += "\\command.com";
  if (expected.ContainsWhitespace()) expected.Quote();
  EXPECT_EQ(paths.CommandInterpreter(), expected);
}

}  // namespace
}  // namespace qelu
