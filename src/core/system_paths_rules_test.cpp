#include <gtest/gtest.h>

#include "core/system_paths.h"

namespace qelu {
namespace {

TEST(CommandInterpreterPath, Table) {
  struct Case {
    const char* comspec;
    const char* windows_dir;
    const char* path;
  } cases[] = {
      {"C:\\windows\\system32\\cmd.exe", "C:\\windows", "C:\\windows\\system32\\cmd.exe"},
      {"", "C:\\WINDOWS", "C:\\WINDOWS\\command.com"},
      {"", "C:\\", "C:\\command.com"},
      {"%COMSPEC%", "C:\\WINDOWS", "C:\\WINDOWS\\command.com"},  // variable not set
      {"C:\\Program Files\\shell.exe", "C:\\windows", "\"C:\\Program Files\\shell.exe\""},
      {"", "C:\\My Windows", "\"C:\\My Windows\\command.com\""},
      {"C:\\a\tb.exe", "C:\\windows", "\"C:\\a\tb.exe\""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(CommandInterpreterPath(c.comspec, c.windows_dir).c_str(), c.path) << c.comspec;
  }
}

}  // namespace
}  // namespace qelu
