/*
 * Tests InstallLogBlock and NotepadCommandLine against exact expected text, with FixedClock fixing
 * the "Install date" line. Product names and paths carry %s, %n, %d and a bare % so that any of
 * them read as a format directive would change the output.
 */
#include "ui/install_log_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/fixed_clock_test_support.h"

namespace qelu {
namespace {

// Facts describe a product registered for uninstallation, so the "Install type" line is written;
// InstallLog ends in CRLF and so is followed by one extra empty line before the report.
InstallLogFacts Facts() {
  InstallLogFacts facts;
  facts.ProductName = "Widget 100% %s%n";
  facts.WithInstallType = true;
  facts.InstallDir = "C:\\Program Files\\Widget %d";
  facts.DisplayVersion = "1.2.3";
  facts.InstallLog =
      "Deleted file: C:\\old.dll\r\nUninstaller Shortcut -> C:\\Widget\\Uninstall.lnk\r\n";
  facts.FailureReport = "Installation complete.\r\n\r\n";
  return facts;
}

TEST(InstallLogBlock, ANewAndARepeatedInstallation) {
  // 14:03:09 on 5 June 2007 through kInstallDatePattern gives "5-Jun-2007 2:03:09p": hour 14
  // prints as 2 with "p".
  FixedClock clock({2007, 6, 5, 14, 3, 9});
  InstallLogFacts facts = Facts();
  const std::string expected_new =
      "\r\n"
      "Installation log for: Widget 100% %s%n\r\n"
      "Install date: 5-Jun-2007 2:03:09p\r\n"
      "Install type: New\r\n"
      "Install location: C:\\Program Files\\Widget %d\r\n"
      "Installer version: 16.0\r\n"
      "Product version: 1.2.3\r\n"
      "\r\n"
      "Deleted file: C:\\old.dll\r\n"
      "Uninstaller Shortcut -> C:\\Widget\\Uninstall.lnk\r\n"
      "\r\n"
      "Installation complete.\r\n"
      "\r\n";
  EXPECT_EQ(InstallLogBlock(facts).c_str(), expected_new);

  // Half past midnight prints as "12:30:00a". With InstallLog cleared, both the log and its
  // following empty line vanish, so the failure report comes straight after the header's empty
  // line.
  FixedClock later({2007, 6, 6, 0, 30, 0});
  facts.Reinstall = true;
  facts.InstallLog.Clear();
  facts.FailureReport = "Failed to delete file 'C:\\x.dll': Access denied.\r\n";
  const std::string expected_repeated =
      "\r\n"
      "Installation log for: Widget 100% %s%n\r\n"
      "Install date: 6-Jun-2007 12:30:00a\r\n"
      "Install type: Reinstall\r\n"
      "Install location: C:\\Program Files\\Widget %d\r\n"
      "Installer version: 16.0\r\n"
      "Product version: 1.2.3\r\n"
      "\r\n"
      "Failed to delete file 'C:\\x.dll': Access denied.\r\n";
  EXPECT_EQ(InstallLogBlock(facts).c_str(), expected_repeated);
}

// Each case drops one line: no "Install type" without WithInstallType, and no "Product version"
// for a DisplayVersion of " \t" or "", since both count as blank. Empty InstallLog and
// FailureReport add nothing after the header's empty line.
TEST(InstallLogBlock, LinesThatAreLeftOut) {
  FixedClock clock({2024, 12, 31, 23, 59, 58});
  struct Case {
    bool WithInstallType;
    const char* DisplayVersion;
    const char* Lines;
  } cases[] = {
      {false, "1.0",
       "Install location: C:\\W\r\nInstaller version: 16.0\r\nProduct version: 1.0\r\n"},
      {true, " \t", "Install type: New\r\nInstall location: C:\\W\r\nInstaller version: 16.0\r\n"},
      {false, "", "Install location: C:\\W\r\nInstaller version: 16.0\r\n"},
  };
  for (const Case& c : cases) {
    InstallLogFacts facts;
    facts.ProductName = "W";
    facts.WithInstallType = c.WithInstallType;
    facts.InstallDir = "C:\\W";
    facts.DisplayVersion = c.DisplayVersion;
    const std::string expected = std::string("\r\nInstallation log for: W\r\n") +
                                 "Install date: 31-Dec-2024 11:59:58p\r\n" + c.Lines + "\r\n";
    EXPECT_EQ(InstallLogBlock(facts).c_str(), expected) << c.DisplayVersion;
  }
}

// "D:\\" joins to "D:\\notepad.exe" with a single backslash, and the percent signs in the log path
// stay as they are.
TEST(NotepadCommandLine, NotepadOfTheWindowsDirectoryWithThePathInQuotes) {
  EXPECT_EQ(NotepadCommandLine("C:\\WINDOWS", "C:\\Program Files\\Widget\\Uninstall\\Install.LOG"),
            "\"C:\\WINDOWS\\notepad.exe\" \"C:\\Program Files\\Widget\\Uninstall\\Install.LOG\"");
  EXPECT_EQ(NotepadCommandLine("D:\\", "D:\\100% %s\\Install.LOG"),
            "\"D:\\notepad.exe\" \"D:\\100% %s\\Install.LOG\"");
}

}  // namespace
}  // namespace qelu
