#include "desktop/batch_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qelu {
namespace {

std::string Text(const String& s) { return std::string(s.c_str(), s.Length()); }

TEST(BatchTextTest, SetLinesThenCommandsWithCrLf) {
  std::vector<BatchVariable> variables = {{"InstallDir", String("d:\\App")},
                                          {"InstallDrive", TwoCharacterDrive(String("d:\\App"))}};
  EXPECT_EQ(Text(BatchText(variables, String("echo a\necho b\rpause"), false)),
            "@echo off\r\nSET InstallDir=d:\\App\r\nSET InstallDrive=D:\r\necho a\r\necho "
            "b\r\npause");
  EXPECT_EQ(Text(BatchText({}, String("echo a\n @PAUSE \npause >nul\nPause"), true)),
            "@echo off\r\necho a\r\npause >nul\r\n");
}

TEST(BatchTextTest, SetLineValuesNeverBecomeCommands) {
  struct Case {
    const char* Value;
    const char* Line;
  };
  const Case cases[] = {
      {"C:\\Program Files\\App", "SET X=C:\\Program Files\\App\r\n"},
      {"C:\\A&calc", "SET X=C:\\A^&calc\r\n"},
      {"C:\\A|B<C>D^E", "SET X=C:\\A^|B^<C^>D^^E\r\n"},
      {"C:\\100%\\%PATH%", "SET X=C:\\100%%\\%%PATH%%\r\n"},
      {"C:\\\"&calc", "SET X=C:\\^\"^&calc\r\n"},
      {"C:\\A\r\ncalc", "SET X=C:\\Acalc\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(BatchSetLine("X", String(c.Value))), c.Line);
}

TEST(BatchTextTest, TwoCharacterDrive) {
  EXPECT_EQ(Text(TwoCharacterDrive(String("e:\\x"))), "E:");
  EXPECT_EQ(Text(TwoCharacterDrive(String("\\\\server\\share"))), "");
  EXPECT_EQ(Text(TwoCharacterDrive(String("1:\\x"))), "");
}

}  // namespace
}  // namespace qelu
