#include "uninstall/self_removal_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelu {
namespace {

struct BatchCase {
  const char* Executable;
  const char* InstallDir;
  const char* UninstallSubdir;
  const char* Text;
  std::vector<const char*> Parents = {};
};

class SelfRemovalBatchTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(SelfRemovalBatchTest, Text) {
  const BatchCase& c = GetParam();
  Vector<String> parents;
  for (const char* parent : c.Parents) parents.Add(parent);
  EXPECT_EQ(std::string(
                SelfRemovalBatchText(c.Executable, c.InstallDir, c.UninstallSubdir, parents).c_str()),
            c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelfRemovalBatchTest,
    ::testing::Values(
        BatchCase{"C:\\Product\\Uninstall\\unins.exe", "C:\\Product", "Uninstall",
                  ":Repeat\r\ndel \"C:\\Product\\Uninstall\\unins.exe\"\r\n"
                  "if exist \"C:\\Product\\Uninstall\\unins.exe\" goto Repeat\r\n"
                  "rd \"C:\\Product\\Uninstall\"\r\nrd \"C:\\Product\"\r\n"
                  "del \"c:\\delunins.bat\"\r\n"},
        // Without an uninstall subdirectory there is one rd line; an uninstaller outside the
        // installation directory is deleted all the same.
        BatchCase{"D:\\Elsewhere\\unins.exe", "C:\\Product", "",
                  ":Repeat\r\ndel \"D:\\Elsewhere\\unins.exe\"\r\n"
                  "if exist \"D:\\Elsewhere\\unins.exe\" goto Repeat\r\n"
                  "rd \"C:\\Product\"\r\ndel \"c:\\delunins.bat\"\r\n"},
        // No installed uninstaller is known: nothing to wait for.
        BatchCase{"", "C:\\Product", "", "rd \"C:\\Product\"\r\ndel \"c:\\delunins.bat\"\r\n"},
        // The folders above the installation directory follow it, nearest first.
        BatchCase{"", "C:\\Maker\\Suite\\Product", "",
                  "rd \"C:\\Maker\\Suite\\Product\"\r\nrd \"C:\\Maker\\Suite\"\r\n"
                  "rd \"C:\\Maker\"\r\ndel \"c:\\delunins.bat\"\r\n",
                  {"C:\\Maker\\Suite", "C:\\Maker"}},
        // A '%' is doubled in every path, or the interpreter would read "%off\...%" as a variable
        // and the lines would name other files.
        BatchCase{"C:\\50%off\\App\\Un%do%\\unins.exe", "C:\\50%off\\App", "Un%do%",
                  ":Repeat\r\ndel \"C:\\50%%off\\App\\Un%%do%%\\unins.exe\"\r\n"
                  "if exist \"C:\\50%%off\\App\\Un%%do%%\\unins.exe\" goto Repeat\r\n"
                  "rd \"C:\\50%%off\\App\\Un%%do%%\"\r\nrd \"C:\\50%%off\\App\"\r\n"
                  "rd \"C:\\50%%off\"\r\ndel \"c:\\delunins.bat\"\r\n",
                  {"C:\\50%off"}}));

}  // namespace
}  // namespace qelu
