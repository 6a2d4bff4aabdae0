#include "desktop/autoexec_path_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qelu {
namespace {

std::string Text(const String& s) { return std::string(s.c_str(), s.Length()); }

TEST(AutoexecPathTextTest, AddsOnceWithLineBreakBeforeIt) {
  struct Case {
    const char* Before;
    const char* After;
  };
  const Case cases[] = {
      {"", "PATH=%PATH%;C:\\PROGRA~1\\APP\r\n"},
      {"@ECHO OFF", "@ECHO OFF\r\nPATH=%PATH%;C:\\PROGRA~1\\APP\r\n"},
      {"@ECHO OFF\r\n", "@ECHO OFF\r\nPATH=%PATH%;C:\\PROGRA~1\\APP\r\n"},
      // Already there in another letter case, or as the last line without a line end.
      {"path=%path%;c:\\progra~1\\app\r\nREM", "path=%path%;c:\\progra~1\\app\r\nREM"},
      {"REM\r\nPATH=%PATH%;C:\\PROGRA~1\\APP", "REM\r\nPATH=%PATH%;C:\\PROGRA~1\\APP"},
      // A longer directory with the same beginning is another line.
      {"PATH=%PATH%;C:\\PROGRA~1\\APP2\r\n",
       "PATH=%PATH%;C:\\PROGRA~1\\APP2\r\nPATH=%PATH%;C:\\PROGRA~1\\APP\r\n"},
  };
  for (const Case& c : cases) {
    String content(c.Before);
    AddAutoexecPathLine(content, String("C:\\PROGRA~1\\APP"));
    EXPECT_EQ(Text(content), c.After) << c.Before;
  }
}

TEST(AutoexecPathTextTest, RemovesOnlyTheWholeLine) {
  struct Case {
    const char* Before;
    const char* After;
    bool Removed;
  };
  const Case cases[] = {
      {"A\r\nPATH=%PATH%;C:\\APP\r\nB\r\n", "A\r\nB\r\n", true},
      {"A\r\npath=%path%;c:\\app", "A\r\n", true},
      {"A\nPATH=%PATH%;C:\\APP\nB", "A\nB", true},
      // Only the first of two equal lines goes.
      {"PATH=%PATH%;C:\\APP\r\nPATH=%PATH%;C:\\APP\r\n", "PATH=%PATH%;C:\\APP\r\n", true},
      // Never a part of another line.
      {"PATH=%PATH%;C:\\APP2\r\nSET X=PATH=%PATH%;C:\\APP\r\n",
       "PATH=%PATH%;C:\\APP2\r\nSET X=PATH=%PATH%;C:\\APP\r\n", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    String content(c.Before);
    EXPECT_EQ(RemoveAutoexecPathLine(content, String("C:\\APP")), c.Removed) << c.Before;
    EXPECT_EQ(Text(content), c.After) << c.Before;
  }
}

}  // namespace
}  // namespace qelu
