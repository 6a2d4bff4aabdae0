/*
 * Tests that OpenOwnFileOrExit opens the running module's path while others can still read the
 * file. It also tests that OpenInstallerFileOrExit ends on a missing path with the Error code 1
 * text.
 */
#include "driver/installer_file_win32.h"

#include <gtest/gtest.h>

#include "core/death_test_support_win32.h"
#include "core/fatal.h"
#include "core/file_system_win32.h"
#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

TEST(OpenOwnFileOrExit, OpensTheRunningModuleAndLetsOthersReadIt) {
  InstallerFile file;
  OpenOwnFileOrExit(file);
  ASSERT_TRUE(file.IsOpen());
  String path;
  ASSERT_TRUE(ProgramFile(path));
  // The file's name is the module path from ProgramFile, not the one on the command line.
  EXPECT_EQ(file.Name(), path);
  const UniqueFileHandle other(CreateFileA(path.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(other);
  EXPECT_EQ(GetFileSize(file.Handle(), nullptr), GetFileSize(other.Get(), nullptr));
}

TEST(OpenInstallerFileOrExitDeathTest, MissingFileEndsWithErrorCode1NamingFileAndReason) {
  // The file error number and its text can differ from system to system, so the pattern asks only
  // for digits and a word.
  EXPECT_EXIT(
      {
        SetFatalSink(PrintFatalTextAndExit);
        InstallerFile file;
        OpenInstallerFileOrExit(file, "C:\\no such dir\\setup.exe");
      },
      testing::ExitedWithCode(1),
      "fatal text=Error code 1: The self-extracting archive could not open itself\\.<CR><LF>"
      "Filename: C:\\\\no such dir\\\\setup\\.exe<CR><LF>Error #\\d+: \\w.*\\|");
}

}  // namespace
}  // namespace qelu
