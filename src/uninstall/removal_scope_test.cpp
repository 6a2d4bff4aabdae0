/*
 * Checks the text rules used to bound removals. It covers which paths lie inside a directory,
 * which recorded folders lie above one, how an icon location yields its file, and how the
 * uninstaller path is cut from its command line.
 */
#include "uninstall/removal_scope.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace qelu {
namespace {

struct InsideCase {
  const char* Path;
  const char* Directory;
  bool Inside;
};

class IsInsideDirectoryTest : public ::testing::TestWithParam<InsideCase> {};

TEST_P(IsInsideDirectoryTest, Judges) {
  const InsideCase& c = GetParam();
  EXPECT_EQ(IsInsideDirectory(c.Path, c.Directory), c.Inside) << c.Path << " in " << c.Directory;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsInsideDirectoryTest,
    ::testing::Values(InsideCase{"C:\\Product\\Sub", "C:\\Product", true},
                      InsideCase{"c:\\PRODUCT\\sub\\deeper\\", "C:\\Product\\", true},
                      InsideCase{"C:\\Product", "C:\\Product", false},
                      InsideCase{"C:\\Product\\", "c:\\product", false},
                      // A sibling whose name begins with the directory's is not inside it.
                      InsideCase{"C:\\Product Two", "C:\\Product", false},
                      InsideCase{"C:\\", "C:\\Product", false},
                      InsideCase{"C:\\Product\\Sub", "", false},
                      InsideCase{"C:\\Windows", "C:\\", true}));

TEST(FoldersAboveTest, OnlyTheDirectorysParentsNearestFirst) {
  Vector<String> folders;
  for (const char* folder : {"D:\\Games", "D:\\Games\\Maker\\App", "d:\\games\\maker\\",
                             "D:\\Games\\Maker\\App\\Docs", "D:\\Gam", "E:\\Games"}) {
    folders.Add(folder);
  }
  // Of the six folders only "D:\Games" and "d:\games\maker\" lie above. The directory itself, its
  // child, the prefix-only "D:\Gam" and the other drive are left out, and the longer path comes
  // first.
  const Vector<String> above = FoldersAbove(folders, "D:\\Games\\Maker\\App");
  ASSERT_EQ(above.Count(), 2);
  EXPECT_EQ(std::string(above[0].c_str()), "d:\\games\\maker\\");
  EXPECT_EQ(std::string(above[1].c_str()), "D:\\Games");
  EXPECT_EQ(FoldersAbove(folders, "").Count(), 0);
}

TEST(IconFilePathTest, DropsQuotesAndTheIndex) {
  for (const auto& [location, path] : {
           std::pair{"C:\\Product\\app.exe,0", "C:\\Product\\app.exe"},
           std::pair{" \"C:\\My Product\\app.exe\",-2", "C:\\My Product\\app.exe"},
           std::pair{"C:\\Product\\app.ico", "C:\\Product\\app.ico"},
           // Commas that belong to the name stay.
           std::pair{"C:\\A,B\\app.ico", "C:\\A,B\\app.ico"},
           std::pair{"C:\\A,B\\app.exe,12", "C:\\A,B\\app.exe"},
           std::pair{"C:\\Product\\app.exe,", "C:\\Product\\app.exe,"},
           std::pair{"", ""}}) {
    EXPECT_EQ(std::string(IconFilePath(location).c_str()), path) << location;
  }
}

TEST(InstalledUninstallerPathTest, TakesThePathBeforeTheArguments) {
  EXPECT_EQ(std::string(InstalledUninstallerPath(
                            "C:\\Program Files\\Product\\unins.exe /u:\"Product\"", "Product")
                            .c_str()),
            "C:\\Program Files\\Product\\unins.exe");
  EXPECT_EQ(std::string(InstalledUninstallerPath(
                            "\"C:\\Program Files\\Product\\unins.exe\" /u:\"Product\"", "Product")
                            .c_str()),
            "C:\\Program Files\\Product\\unins.exe");
  // Arguments written for another key do not match, so no path comes back.
  EXPECT_EQ(std::string(InstalledUninstallerPath("C:\\P\\unins.exe /u:\"Other\"", "Product").c_str()),
            "");
  EXPECT_EQ(std::string(InstalledUninstallerPath("", "Product").c_str()), "");
}

}  // namespace
}  // namespace qelu
