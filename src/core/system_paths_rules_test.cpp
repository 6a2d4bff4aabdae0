/*
 * Checks CommandInterpreterPath against a table. A set path is kept. An empty or unexpanded
 * comspec becomes command.com in the Windows directory, with a backslash added only when it is
 * missing. Whitespace, a tab included, brings double quotes.
 */
#include <gtest/gtest.h>

#include "core/system_paths.h"

namespace qelu {
namespace {

TEST(CommandInterpreterPath, Table) {
  struct Case {
    const char* Comspec;
    const char* WindowsDir;
    const char* Path;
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
    // The streamed comspec names the failing case.
    EXPECT_STREQ(CommandInterpreterPath(c.Comspec, c.WindowsDir).c_str(), c.Path) << c.Comspec;
  }
}

}  // namespace
}  // namespace qelu
