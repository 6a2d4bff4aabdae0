/*
 * Exercises ModifyAutoexecPath on the real C:\autoexec.bat of the test prefix. Any existing file
 * is saved in SetUp and put back in TearDown.
 */
#include "desktop/autoexec_path_win32.h"

#include <gtest/gtest.h>

#include "core/file_test_support_win32.h"
#include "core/run_win32.h"

namespace qelu {
namespace {

// The test prefix boots from C:, so the file is C:\autoexec.bat; whatever was there comes back.
class AutoexecPathTest : public testing::Test {
 protected:
  // Each test starts without the file, so an add has to create it.
  void SetUp() override {
    saved_ = ReadRaw(String(kPath));
    // The attribute check tells an absent file from an empty one, which saved_ alone does not
    // show.
    had_file_ = GetFileAttributesA(kPath) != INVALID_FILE_ATTRIBUTES;
    DeleteFileA(kPath);
  }
  void TearDown() override {
    DeleteFileA(kPath);
    if (had_file_) WriteRaw(String(kPath), saved_);
  }
  static constexpr const char* kPath = "C:\\autoexec.bat";
  std::string saved_;
  bool had_file_ = false;
};

TEST_F(AutoexecPathTest, AddOnceThenRemoveThenReportMissingFile) {
  const String dir("C:\\Program Files\\App");
  const String short_dir("C:\\PROGRA~1\\APP");
  EXPECT_TRUE(ModifyAutoexecPath(true, dir, short_dir).IsEmpty());
  // The second add finds the line and leaves the file as the first add wrote it.
  EXPECT_TRUE(ModifyAutoexecPath(true, dir, short_dir).IsEmpty());
  EXPECT_EQ(ReadRaw(String(kPath)), "PATH=%PATH%;C:\\PROGRA~1\\APP\r\n");

  // The lower-case line matches with case ignored; the last line, without a line end, stays as it
  // was.
  WriteRaw(String(kPath), "REM a\r\npath=%path%;c:\\progra~1\\app\r\nREM b");
  EXPECT_TRUE(ModifyAutoexecPath(false, dir, short_dir).IsEmpty());
  EXPECT_EQ(ReadRaw(String(kPath)), "REM a\r\nREM b");

  // With the file gone, removal cannot open it and returns the paragraph that names the long
  // directory.
  DeleteFileA(kPath);
  EXPECT_STREQ(ModifyAutoexecPath(false, dir, short_dir).c_str(),
               "Unable to modify C:\\autoexec.bat.  You will need to manually remove "
               "C:\\Program Files\\App from the PATH environment variable.\r\n\r\n");
}

}  // namespace
}  // namespace qelu
