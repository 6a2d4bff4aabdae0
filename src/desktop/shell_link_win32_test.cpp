/*
 * Saves links into a scratch directory, with OLE up for each test, and reads them back through the
 * shell's link object. It covers every field the link sets, the ".LNK" suffix, the directory chain
 * and the failures with their last error.
 */
#include "desktop/shell_link_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/disk_file_win32.h"
#include "core/file_test_support_win32.h"
#include "desktop/shortcut_test_support_win32.h"

namespace qelu {
namespace {

class ShellLinkTest : public ::testing::Test {
 protected:
  // The target and icon are written first, so the link points at files that exist.
  void SetUp() override {
    ASSERT_TRUE(WriteRaw(target_, "program"));
    ASSERT_TRUE(WriteRaw(icon_, "icon"));
  }

  // Declared first, so OLE is up before the scratch directory is made and is ended only after it
  // is gone.
  ScopedOle ole_;
  ScratchDirectory scratch_;
  const String target_ = scratch_ / "notes.exe";
  const String icon_ = scratch_ / "notes.ico";
};

TEST_F(ShellLinkTest, EveryFieldReadsBackAndTheShowCommandStaysNormal) {
  String path = scratch_ / "Links\\Deeper\\Notes";
  // Two directories below the scratch directory are missing; CreateShellLink makes them and
  // appends the suffix to path itself.
  ASSERT_TRUE(CreateShellLink(path, {target_, "/open \"a b.txt\"", scratch_.Path(), icon_}));
  EXPECT_EQ(Std(path), Std(scratch_ / "Links\\Deeper\\Notes.LNK"));
  const LinkFields link = ReadLink(path);
  ASSERT_TRUE(link.Loaded);
  EXPECT_EQ(link.Target, Std(target_));
  EXPECT_EQ(link.Arguments, "/open \"a b.txt\"");
  EXPECT_EQ(link.WorkingDir, Std(scratch_.Path()));
  EXPECT_EQ(link.Icon, Std(icon_));
  EXPECT_EQ(link.IconIndex, 0);
  // No show command was set, so the link reads back the link object's own default.
  EXPECT_EQ(link.ShowCommand, SW_SHOWNORMAL);
}

TEST_F(ShellLinkTest, FailuresLeaveTheirReasonAsTheLastError) {
  // A file where a directory of the link should be.
  String under_file = scratch_ / "notes.exe\\Links\\Notes";
  EXPECT_FALSE(CreateShellLink(under_file, {target_, "", "", ""}));
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_EQ(Std(under_file), Std(scratch_ / "notes.exe\\Links\\Notes.LNK"));

  // With its suffix the path needs one character more than the link object takes.
  String base = scratch_ / "n";
  // Worked numbers with MAX_PATH 260: base is filled to 255 characters. too_long is 256, and 260
  // with ".LNK", one more than the 259 characters left beside the terminator. longest stays at 255
  // and becomes 259 with the suffix.
  base.Append(std::string(MAX_PATH - 5 - base.Length(), 'n').c_str());
  String too_long = base + String("n");
  ASSERT_EQ(too_long.Length() + 4, MAX_PATH);
  EXPECT_FALSE(CreateShellLink(too_long, {target_, "", "", ""}));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // The failed conversion stops before the save, so no file is left behind.
  EXPECT_FALSE(FileExists(too_long));

  String longest = base;
  ASSERT_TRUE(CreateShellLink(longest, {target_, "", "", ""}));
  EXPECT_EQ(longest.Length(), MAX_PATH - 1);
  EXPECT_TRUE(ReadLink(longest).Loaded);
}

}  // namespace
}  // namespace qelu
