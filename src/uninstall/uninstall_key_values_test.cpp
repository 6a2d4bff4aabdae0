/*
 * Tests UninstallKeyWrites through Described, which turns each write into one comparable line. The
 * cases are the full sequence for complete settings, the tail when MonoColor is set without the
 * bitmap flag, the version parsing rows, and the key path and command arguments. A FixedClock
 * makes InstallDate predictable in each test that needs it.
 */
#include "uninstall/uninstall_key_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fixed_clock_test_support.h"

namespace qelu {
namespace {

// The written form of each value: "name=text", "name=#number", "name=<deleted>", with " [e]" when
// an empty value is deleted and " [x]" for an expandable string.
std::vector<std::string> Described(const Vector<UninstallKeyWrite>& writes) {
  std::vector<std::string> lines;
  for (const UninstallKeyWrite& write : writes) {
    std::string line = std::string(write.Name.c_str()) + "=";
    if (write.Data.Kind == kValueNone) {
      line += "<deleted>";
    } else if (write.Data.Kind == kValueInteger) {
      // Integers print as unsigned 32-bit, matching the cast UninstallKeyWrites applies, so a
      // wrapped -2 shows as 4294967294.
      line += "#" + std::to_string(static_cast<uint32_t>(write.Data.Integer));
    } else {
      line += write.Data.Text.c_str();
    }
    if (write.Flags & RegDeleteIfEmpty) line += " [e]";
    if (write.Flags & RegExpandString) line += " [x]";
    lines.push_back(line);
  }
  return lines;
}

bool ExpandTestVariables(String& text) {
  // Only %InstallDir% is replaced, in any letter case, and the result is always true.
  text.Replace("%InstallDir%", "C:\\Qelu App", kFindIgnoreCase);
  return true;
}

ArchiveSettings FullSettings() {
  ArchiveSettings settings;
  settings.UninstallKeyName = "Qelu Notes";
  settings.DisplayVersion = "2.10";
  settings.Publisher = "Qelu Makers";
  settings.ProductRegistry = "Qelu\\Notes";
  settings.ProductStartMenu = "Qelu Notes";
  settings.SharedDir = "C:\\Program Files\\Common Files\\Qelu";
  settings.UninstallBatch1 = "echo one";
  settings.UninstallBatch2 = "";
  settings.UninstallSubdir = "Uninst";
  settings.ShortcutMode = 1;
  settings.TitleColor = 0xFFFFFF;
  settings.TopColor = 0x800000;
  settings.BottomColor = 0x123456;
  settings.MonoColor = false;
  settings.TitleShadow = 2;
  settings.TitlePosition = 3;
  settings.TitleFont = "Times New Roman";
  settings.TaskbarText = "Qelu Setup";
  settings.BitmapSize = 50;
  settings.StretchMode = 4;
  // The extra values cover types 0 and 1 (plain text), 2 (expandable) and 4 (number). They include
  // a number "0" and an empty text, both flagged RegDeleteIfEmpty.
  settings.UninstallKeyValues.Add({"HelpLink", 0, "http://example.test/help"});
  settings.UninstallKeyValues.Add({"DisplayIcon", 2, "%InstallDir%\\notes.exe"});
  settings.UninstallKeyValues.Add({"EstimatedSize", 4, "1234"});
  settings.UninstallKeyValues.Add({"NoRepair", 4, "0"});
  settings.UninstallKeyValues.Add({"Comments", 1, ""});
  return settings;
}

UninstallKeyFacts Facts(uint64_t product_flags) {
  UninstallKeyFacts facts;
  facts.UninstallerPath = "C:\\Qelu App\\Uninst\\uninstall.exe";
  facts.ProductName = "Qelu Notes 2";
  facts.InstallerPath = "D:\\setup.exe";
  facts.InstallDir = "C:\\Qelu App";
  facts.ProductFlags = product_flags;
  facts.ProductFonts = "";
  // A quoted path with a caret is expected back unchanged, since fact texts are written as given.
  facts.SharedFiles = "\"C:\\Windows\\System\\q.dll^\"";
  facts.DisplayTitle = "Qelu Notes Setup";
  facts.ExpandVariables = ExpandTestVariables;
  return facts;
}

TEST(UninstallKeyValuesTest, EveryValueInItsOrderWithItsEmptyRule) {
  const FixedClock clock({2026, 12, 13, 15, 4, 5});
  // Bit 63 makes the signed text of ProductFlags negative, and kFlagBackgroundBitmap brings in
  // BitmapSize and StretchMode.
  const uint64_t flags = kFlagUninstall | kFlagBackgroundBitmap | (uint64_t{1} << 63);
  EXPECT_EQ(Described(UninstallKeyWrites(FullSettings(), Facts(flags))),
            (std::vector<std::string>{
                "UninstallString=\"C:\\Qelu App\\Uninst\\uninstall.exe\" /u:\"Qelu Notes\"",
                "QuietUninstallString=\"C:\\Qelu App\\Uninst\\uninstall.exe\" /a /u:\"Qelu Notes\"",
                "DisplayName=Qelu Notes 2",
                "InstallSource=D:\\setup.exe",
                "DisplayVersion=2.10 [e]",
                "Publisher=Qelu Makers [e]",
                "VersionMajor=#2",
                "VersionMinor=#10",
                "ProductRegistry=Qelu\\Notes [e]",
                "ProductStartMenu=Qelu Notes [e]",
                "SharedPath=C:\\Program Files\\Common Files\\Qelu [e]",
                "ProductFonts= [e]",
                "ProductFlags=-9223372036854743036",
                "UninstallBatch1=echo one [e]",
                "UninstallBatch2= [e]",
                "SharedFiles=\"C:\\Windows\\System\\q.dll^\" [e]",
                "UninstallSubdir=Uninst [e]",
                "ShortcutMode=#1 [e]",
                "DisplayTitle=Qelu Notes Setup",
                "TitleColor=#16777215",
                "TopColor=#8388608",
                "BottomColor=#1193046",
                "MonoColor=#0",
                "TitleShadow=#2",
                "TitlePosition=#3",
                "TitleFont=Times New Roman",
                "TaskbarText=Qelu Setup",
                "BitmapSize=#50",
                "StretchMode=#4",
                "HelpLink=http://example.test/help [e]",
                "DisplayIcon=C:\\Qelu App\\notes.exe [e] [x]",
                "EstimatedSize=#1234 [e]",
                "NoRepair=#0 [e]",
                "Comments= [e]",
                "InstallLocation=C:\\Qelu App",
                "InstallDate=12/13/26 3:04:05p",
            }));
}

TEST(UninstallKeyValuesTest, MonoColorRemovesBottomColorAndNoBitmapLeavesItsValuesOut) {
  const FixedClock clock({2026, 1, 2, 0, 0, 0});
  ArchiveSettings settings = FullSettings();
  settings.MonoColor = true;
  // An empty TitleFont is still written, since it carries no RegDeleteIfEmpty.
  settings.TitleFont = "";
  // With no extra values, InstallLocation follows TaskbarText directly.
  settings.UninstallKeyValues.SetSize(0);
  // The expected tail has no BitmapSize or StretchMode, so these flags lack kFlagBackgroundBitmap.
  const std::vector<std::string> lines = Described(UninstallKeyWrites(settings, Facts(4)));
  // The first 18 writes, UninstallString through ShortcutMode, match the full test, so the tail
  // starts at DisplayTitle.
  const std::vector<std::string> tail(lines.begin() + 18, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "DisplayTitle=Qelu Notes Setup", "TitleColor=#16777215", "TopColor=#8388608",
                      "BottomColor=<deleted>", "MonoColor=#1", "TitleShadow=#2", "TitlePosition=#3",
                      "TitleFont=", "TaskbarText=Qelu Setup", "InstallLocation=C:\\Qelu App",
                      "InstallDate=1/2/26 12:00:00a"}));
}

TEST(UninstallKeyValuesTest, VersionNumbersOnlyForAVersionWithAPoint) {
  // Each row pairs a DisplayVersion with the version writes it yields. The rows cover no writes
  // without a point, 0 for a missing minor, the grouping-free major of "1,234.56 beta", a wrapped
  // negative minor, and only the first two numbers of "6.3.9600".
  struct Row {
    const char* Version;
    std::vector<std::string> Numbers;
  } rows[] = {
      {"2.10", {"VersionMajor=#2", "VersionMinor=#10"}},
      {"3", {}},
      {"", {}},
      {"4.", {"VersionMajor=#4", "VersionMinor=#0"}},
      {"5.x1", {"VersionMajor=#5", "VersionMinor=#0"}},
      {"1,234.56 beta", {"VersionMajor=#1234", "VersionMinor=#56"}},
      {"v7.-2", {"VersionMajor=#7", "VersionMinor=#4294967294"}},
      {"6.3.9600", {"VersionMajor=#6", "VersionMinor=#3"}},
      {".9", {"VersionMajor=#0", "VersionMinor=#9"}},
  };
  for (const Row& row : rows) {
    ArchiveSettings settings;
    settings.UninstallKeyName = "Key";
    settings.DisplayVersion = row.Version;
    std::vector<std::string> numbers;
    for (const std::string& line : Described(UninstallKeyWrites(settings, Facts(0)))) {
      // Only VersionMajor and VersionMinor start with "Version"; DisplayVersion starts with
      // "Display".
      if (line.rfind("Version", 0) == 0) numbers.push_back(line);
    }
    EXPECT_EQ(numbers, row.Numbers) << row.Version;
  }
}

TEST(UninstallKeyValuesTest, KeyPathAndArguments) {
  EXPECT_STREQ(UninstallKeyPath("Qelu Notes").c_str(),
               "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Qelu Notes");
  // The arguments quote the key name after "/u:", and UninstallKeyWrites appends them after the
  // quoted uninstaller path.
  EXPECT_STREQ(UninstallCommandArguments("Qelu Notes").c_str(), "/u:\"Qelu Notes\"");
}

}  // namespace
}  // namespace qelu
