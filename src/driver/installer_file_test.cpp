/*
 * Tests that InstallerFile::Open maps each failure to its file error code and text and keeps no
 * handle. It also tests that OpenOwnFileOrExit opens the running module while other handles can
 * still open the same file.
 */
#include "driver/installer_file.h"

#include <gtest/gtest.h>

#include "driver/run.h"

namespace qelu {
namespace {

// GetTempPathA's result ends with a backslash, so name is appended to it directly.
String TempFilePath(const char* name) {
  char dir[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, dir);
  String path = dir;
  path += name;
  return path;
}

TEST(InstallerFile, OpenErrorsCarryTheFileErrorCodeAndText) {
  String missing_file = TempFilePath("qelu-no-such-file.exe");
  String missing_dir = TempFilePath("qelu-no-such-dir\\setup.exe");
  struct Case {
    String path;
    int code;
    const char* text;
  } cases[] = {
      {missing_file, 3, "The file was not found."},
      {missing_dir, 4, "The directory does not exist."},
      {String(), 2, "The filename is invalid."},
  };
  for (const Case& c : cases) {
    InstallerFile file;
    EXPECT_EQ(file.Open(c.path), c.code) << c.path.c_str();
    EXPECT_STREQ(file.LastError().c_str(), c.text);
    EXPECT_EQ(file.Handle(), INVALID_HANDLE_VALUE);
  }
}

TEST(InstallerFile, FileHeldWithoutSharingIsLocked) {
  String path = TempFilePath("qelu-locked.bin");
  HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  InstallerFile file;
  // The holder shares nothing, so the read-only open meets a sharing violation and returns code 5.
  EXPECT_EQ(file.Open(path), 5);
  EXPECT_STREQ(file.LastError().c_str(), "The file is locked by another application.");
  CloseHandle(holder);
  // The same object opens the file again once the holder has been closed.
  EXPECT_EQ(file.Open(path), 0);
  // Assigning a fresh object swaps the handle into the temporary, which closes it. The file is
  // then no longer open, so DeleteFileA can remove it.
  file = InstallerFile();
  DeleteFileA(path.c_str());
}

TEST(InstallerFile, OwnFileIsTheRunningModuleAndStaysReadableByOthers) {
  InstallerFile file = OpenOwnFileOrExit();
  ASSERT_NE(file.Handle(), INVALID_HANDLE_VALUE);
  String path = OwnExecutablePath();
  HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(file.Handle(), nullptr), GetFileSize(other, nullptr));
  CloseHandle(other);
}

}  // namespace
}  // namespace qelu
