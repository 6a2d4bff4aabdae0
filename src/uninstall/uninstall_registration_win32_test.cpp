/*
 * Tests RegisterUninstall, ReadPreviousInstallation and IsProductInstalled against the real
 * registry under HKEY_LOCAL_MACHINE. Each run uses a key named with the process id. The fixture
 * deletes that key before and after every test. It also sets the QeluIconDir environment variable,
 * from which the expandable DisplayIcon value is written. RecordWrite stands in for the file
 * writer and records into a global that SetUp resets. ValuesOf and SetText read and seed the key
 * through the Win32 API directly, so the checks do not depend on RegistryKey.
 */
#include "uninstall/uninstall_registration_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

#include "core/file_test_support_win32.h"
#include "core/fixed_clock_test_support.h"
#include "core/registry_win32.h"
#include "core/run_win32.h"
#include "core/unique_handle_win32.h"
#include "uninstall/uninstall_key_values.h"

namespace qelu {
namespace {

// What the registration handed to the file writer.
struct WrittenFile {
  int Calls = 0;
  std::string Path;
  std::string Content;
  DateTime FileTime;
  uint32_t Attributes = 0;
  bool ExistedBefore = false;
};
// A plain function pointer carries no state, so the writer's arguments land in this global; SetUp
// clears it before each test.
WrittenFile written;

WriteOutcome RecordWrite(Run&, const String& path, const void* content, int size,
                         const DateTime& file_time, String& report, uint32_t attributes,
                         bool existed_before) {
  ++written.Calls;
  written.Path = path.c_str();
  // Taking the size keeps bytes after an embedded NUL: "MZ image\0bytes" is recorded as all 14
  // bytes.
  written.Content.assign(static_cast<const char*>(content), size);
  written.FileTime = file_time;
  written.Attributes = attributes;
  written.ExistedBefore = existed_before;
  // A fixed marker lets the tests check that the writer's report comes before the registration's
  // own paragraph.
  report += "<writer's report>";
  return WriteOutcome::kWritten;
}

// Every value of a key as "type:data": "sz:text", "dword:number", "expand:text".
std::map<std::string, std::string> ValuesOf(const String& path) {
  std::map<std::string, std::string> values;
  UniqueRegistryKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
    return values;
  }
  // Any failure ends the listing: ERROR_NO_MORE_ITEMS, or a name or value too large for these
  // buffers.
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD name_size = sizeof(name), type = 0;
    BYTE data[1024];
    DWORD size = sizeof(data);
    if (RegEnumValueA(key.Get(), i, name, &name_size, nullptr, &type, data, &size) !=
        ERROR_SUCCESS) {
      break;
    }
    if (type == REG_DWORD) {
      DWORD number;
      // Copied out of the byte buffer rather than read through a cast, since the buffer has no
      // DWORD alignment.
      memcpy(&number, data, sizeof(number));
      values[name] = "dword:" + std::to_string(number);
    } else {
      // String sizes include the terminating NUL, so one byte is dropped, and a zero size gives an
      // empty text. For example, "Setup" arrives as 6 bytes and yields 5 characters.
      const std::string text(reinterpret_cast<const char*>(data), size ? size - 1 : 0);
      values[name] = (type == REG_EXPAND_SZ ? "expand:" : type == REG_SZ ? "sz:" : "other:") + text;
    }
  }
  return values;
}

LONG SetText(const String& path, const char* name, const char* text) {
  UniqueRegistryKey key;
  const LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, key.Put(), nullptr);
  if (result != ERROR_SUCCESS) return result;
  // The +1 stores the NUL terminator, as the registry expects for REG_SZ and as ValuesOf strips
  // again.
  return RegSetValueExA(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(strlen(text)) + 1);
}

class UninstallRegistrationTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so name_ exists before path_ uses it and run_ before
  // in_force_ takes it.
  UninstallRegistrationTest()
      : name_(String::Formatted("QeluUninstallTest%lu", GetCurrentProcessId())),
        path_(UninstallKeyPath(name_)),
        in_force_(run_) {
    // kFlagUninstall is needed because ReadPreviousInstallation returns nothing without it.
    run_.ProductFlags = kFlagUninstall;
    run_.ProductName = "Qelu Notes";
    run_.InstallerPath = "Z:\\media\\setup.exe";
    run_.InstallDir = scratch_.Path();
    run_.UninstallDir = scratch_ / "Uninst";
    settings_.UninstallKeyName = name_;
    settings_.UninstallerFileName = "uninstall.exe";
    // This differs from the FixedClock date so the tests can tell the archive's file time from the
    // install date.
    settings_.UninstallerFileTime = {2024, 5, 6, 7, 8, 9};
    settings_.DisplayVersion = "3.25";
    // An empty Publisher must leave no Publisher value, even though the first test seeds an old
    // one.
    settings_.Publisher = "";
    settings_.UninstallSubdir = "Uninst";
    settings_.TitleColor = 255;
    settings_.TopColor = 0x00FF00;
    settings_.MonoColor = true;
    settings_.TitleShadow = 1;
    settings_.TitlePosition = 2;
    settings_.TitleFont = "";
    settings_.TaskbarText = "Setup";
    // Kind 2 is REG_EXPAND_SZ and 4 is REG_DWORD; the test expects %QeluIconDir% already replaced
    // by C:\Icons while the expandable type stays.
    settings_.UninstallKeyValues.Add({"DisplayIcon", 2, "%QeluIconDir%\\notes.exe"});
    settings_.UninstallKeyValues.Add({"NoModify", 4, "1"});
  }
  void SetUp() override {
    written = WrittenFile();
    // Clears any key left behind by an earlier run that stopped before TearDown.
    SetEnvironmentVariableA("QeluIconDir", "C:\\Icons");
    (void)RegistryKey::DeleteKeyByPath(HKEY_LOCAL_MACHINE, path_, 0);
  }
  void TearDown() override {
    SetEnvironmentVariableA("QeluIconDir", nullptr);
    (void)RegistryKey::DeleteKeyByPath(HKEY_LOCAL_MACHINE, path_, 0);
  }

  String name_;
  String path_;
  ScratchDirectory scratch_;
  qelu::Run run_;
  ArchiveSettings settings_;

 private:
  ScopedRun in_force_;
};

// The map comparison is exact, so it also proves that the stale Publisher, BottomColor and
// ProductRegistry values are gone.
TEST_F(UninstallRegistrationTest, TheKeyHoldsExactlyTheValuesWritten) {
  // Left by an earlier installation, and empty or not wanted now.
  ASSERT_EQ(SetText(path_, "Publisher", "Old Makers"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(path_, "BottomColor", "old"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(path_, "ProductRegistry", "Old\\Key"), ERROR_SUCCESS);
  // The clock fixes InstallDate, which appears below as "12/13/26 9:30:00a".
  const FixedClock clock({2026, 12, 13, 9, 30, 0});
  // The explicit length keeps the embedded NUL. The texts follow the struct's order: SharedFiles,
  // ProductFonts (empty, so no ProductFonts value appears), DisplayTitle.
  RegisterUninstall(run_, settings_, String("MZ image\0bytes", 14),
                    {"\"C:\\Windows\\System32\\q.dll^\"", "", "Qelu Notes Setup"}, RecordWrite);

  const std::string uninstaller = Std(scratch_ / "Uninst\\uninstall.exe");
  const std::string program = "\"" + uninstaller + "\"";
  // The quiet command line is the same program with " /a" before these arguments.
  const std::string arguments = " /u:\"" + Std(name_) + "\"";
  // "3.25" splits into VersionMajor 3 and VersionMinor 25, and TopColor 0x00FF00 reads back as
  // 65280.
  EXPECT_EQ(ValuesOf(path_), (std::map<std::string, std::string>{
                                 {"UninstallString", "sz:" + program + arguments},
                                 {"QuietUninstallString", "sz:" + program + " /a" + arguments},
                                 {"DisplayName", "sz:Qelu Notes"},
                                 {"InstallSource", "sz:Z:\\media\\setup.exe"},
                                 {"DisplayVersion", "sz:3.25"},
                                 {"VersionMajor", "dword:3"},
                                 {"VersionMinor", "dword:25"},
                                 {"ProductFlags", "sz:4"},
                                 {"SharedFiles", "sz:\"C:\\Windows\\System32\\q.dll^\""},
                                 {"UninstallSubdir", "sz:Uninst"},
                                 {"DisplayTitle", "sz:Qelu Notes Setup"},
                                 {"TitleColor", "dword:255"},
                                 {"TopColor", "dword:65280"},
                                 {"MonoColor", "dword:1"},
                                 {"TitleShadow", "dword:1"},
                                 {"TitlePosition", "dword:2"},
                                 {"TitleFont", "sz:"},
                                 {"TaskbarText", "sz:Setup"},
                                 {"DisplayIcon", "expand:C:\\Icons\\notes.exe"},
                                 {"NoModify", "dword:1"},
                                 {"InstallLocation", "sz:" + Std(scratch_.Path())},
                                 {"InstallDate", "sz:12/13/26 9:30:00a"},
                             }));
  // No registration paragraph follows the writer's marker, so reading UninstallString back matched
  // what was written.
  EXPECT_STREQ(run_.FailureReport.c_str(), "<writer's report>");

  EXPECT_EQ(written.Calls, 1);
  EXPECT_EQ(written.Path, uninstaller);
  EXPECT_EQ(written.Content, std::string("MZ image\0bytes", 14));
  EXPECT_EQ(written.FileTime.Year, 2024);
  EXPECT_EQ(written.FileTime.Second, 9);
  EXPECT_EQ(written.Attributes, 0u);
  // Registration always passes attributes 0 and existed_before true, whatever the file was before.
  EXPECT_TRUE(written.ExistedBefore);
}

TEST_F(UninstallRegistrationTest, AKeyThatCannotBeWrittenLeavesItsParagraph) {
  // A name of only a space counts as blank, so the key is refused while the uninstaller file is
  // still written.
  settings_.UninstallKeyName = " ";
  RegisterUninstall(run_, settings_, String("MZ"), {}, RecordWrite);
  EXPECT_EQ(written.Calls, 1);
  EXPECT_STREQ(run_.FailureReport.c_str(),
               "<writer's report>Unable to save the uninstall information to the registry.  "
               "Uninstall will not work properly.\r\n\r\n");
  // Confirms that no key named " " was created.
  EXPECT_TRUE(ValuesOf(UninstallKeyPath(" ")).empty());
}

TEST_F(UninstallRegistrationTest, PreviousInstallationIsReadWithoutCreatingTheKey) {
  // With no key yet, every field comes back empty, and because the key is opened with RegOpenOnly
  // it is not created by looking.
  PreviousInstallation previous = ReadPreviousInstallation(run_, name_);
  EXPECT_TRUE(previous.InstallLocation.IsEmpty() && previous.DisplayVersion.IsEmpty() &&
              previous.SharedFiles.IsEmpty());
  EXPECT_FALSE(RegistryKey::KeyExists(HKEY_LOCAL_MACHINE, path_.c_str()));

  ASSERT_EQ(SetText(path_, "InstallLocation", "C:\\Old"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(path_, "SharedFiles", "\"C:\\a.dll\""), ERROR_SUCCESS);
  previous = ReadPreviousInstallation(run_, name_);
  EXPECT_STREQ(previous.InstallLocation.c_str(), "C:\\Old");
  // A value the key lacks comes back as an empty text.
  EXPECT_STREQ(previous.DisplayVersion.c_str(), "");
  EXPECT_STREQ(previous.SharedFiles.c_str(), "\"C:\\a.dll\"");

  // A product that cannot be uninstalled has no previous installation to look at.
  run_.ProductFlags = 0;
  // Flags of 0 return early even though the key now holds InstallLocation.
  EXPECT_TRUE(ReadPreviousInstallation(run_, name_).InstallLocation.IsEmpty());
}

TEST_F(UninstallRegistrationTest, InstalledMeansACommandLineInTheKey) {
  // Each row names the single command-line value written, or none; DisplayName alone must not
  // count as installed.
  struct Row {
    const char* Value;  // null: no key at all
    bool Installed;
  } rows[] = {
      {nullptr, false},
      {"DisplayName", false},
      {"UninstallString", true},
      {"QuietUninstallString", true},
  };
  for (const Row& row : rows) {
    (void)RegistryKey::DeleteKeyByPath(HKEY_LOCAL_MACHINE, path_, 0);
    // Every row starts from no key, and a null row leaves it that way.
    if (row.Value) {
      // InstallLocation is present in every keyed row, so the expected location shows it is read
      // only when the answer is true.
      ASSERT_EQ(SetText(path_, "InstallLocation", "C:\\Master"), ERROR_SUCCESS);
      ASSERT_EQ(SetText(path_, row.Value, "x"), ERROR_SUCCESS);
    }
    String location("unchanged");
    EXPECT_EQ(IsProductInstalled(name_, location), row.Installed) << (row.Value ? row.Value : "");
    // On false, the out parameter keeps whatever it held.
    EXPECT_STREQ(location.c_str(), row.Installed ? "C:\\Master" : "unchanged");
  }
  // A blank name would open the list of installed programs itself.
  String location;
  // A blank name is refused before any key is opened.
  EXPECT_FALSE(IsProductInstalled("", location));
}

}  // namespace
}  // namespace qelu
