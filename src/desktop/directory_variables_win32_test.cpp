/*
 * Runs the process-wide DirectoryVariables against this machine's real registry, shell and
 * environment. RegistryOverride and EnvironmentOverride change one registry value or environment
 * variable for a test's lifetime and restore it afterwards. TestRun installs a Run through
 * ScopedRun, which gives the run-derived tokens their values. Expected values come from fixed test
 * data or from asking Windows directly. Because SystemDirectoryVariables reads its sources at
 * lookup time, every override must exist before the expansions it affects.
 */
#include "desktop/directory_variables_win32.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it leans on.
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/run_win32.h"
#include "core/system_paths.h"
#include "desktop/shell_library_win32.h"

namespace qelu {
namespace {

// Paths carry no root and no trailing backslash, because RegistryOverride takes the root as a
// separate HKEY and the value name as a separate argument.
constexpr char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr char kSetup[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Setup";
constexpr char kINetStp[] = "SOFTWARE\\Microsoft\\INetStp";

// Sets (or, for a null value, deletes) one string value of the prefix's registry for the test's
// lifetime, with raw calls so that a fault of the code under test cannot leave the prefix changed.
class RegistryOverride {
 public:
  // The key and name pointers are kept, not copied, so they must outlive the override; the tests
  // pass string literals or the constants above.
  RegistryOverride(HKEY root, const char* key, const char* name, const char* value)
      : root_(root), key_path_(key), name_(name) {
    DWORD disposition = 0;
    // If the key cannot be opened or created, the failure is recorded and key_ stays null, so the
    // destructor does nothing.
    if (RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, &disposition) !=
        ERROR_SUCCESS) {
      ADD_FAILURE() << "cannot open " << key;
      return;
    }
    // Only a key this override created is deleted again, so keys that existed before are never
    // removed.
    created_key_ = disposition == REG_CREATED_NEW_KEY;
    DWORD size = 0;
    // Two queries: the first learns the size and type, the second copies the bytes. This keeps a
    // value of any type, not just strings, for restoring.
    if (RegQueryValueExA(key_, name, nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
      saved_.resize(size);
      had_value_ =
          RegQueryValueExA(key_, name, nullptr, &type_, saved_.data(), &size) == ERROR_SUCCESS;
    }
    if (value != nullptr) {
      // The length includes the terminating NUL that a REG_SZ value stores.
      RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                     static_cast<DWORD>(strlen(value) + 1));
    } else {
      // A null value deletes, so the code under test finds nothing in the registry and falls back
      // to the shell or a default.
      RegDeleteValueA(key_, name);
    }
  }
  ~RegistryOverride() {
    if (key_ == nullptr) return;
    if (had_value_) {
      // Restores the saved bytes with their original type, or deletes a value that did not exist
      // before.
      RegSetValueExA(key_, name_, 0, type_, saved_.data(), static_cast<DWORD>(saved_.size()));
    } else {
      RegDeleteValueA(key_, name_);
    }
    RegCloseKey(key_);
    if (created_key_) RegDeleteKeyA(root_, key_path_);
  }
  RegistryOverride(const RegistryOverride&) = delete;
  RegistryOverride& operator=(const RegistryOverride&) = delete;

 private:
  HKEY root_;
  const char* key_path_;
  const char* name_;
  HKEY key_ = nullptr;
  bool created_key_ = false;
  bool had_value_ = false;
  DWORD type_ = REG_SZ;
  std::vector<BYTE> saved_;
};

struct RegistryCase {
  HKEY Root;
  const char* Key;
  const char* Name;
  const char* Value;
};

struct TokenCase {
  const char* Text;
  std::string Expected;
};

// Goes through the process-wide ExpandDirectoryVariables and records a failure when it returns
// false.
std::string Expanded(const char* text) {
  String s = text;
  EXPECT_TRUE(ExpandDirectoryVariables(s)) << text;
  return s.c_str();
}

// The test executable's own path, which %InstallerFilepath% is expected to report.
std::string ProgramPath() {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// The shell's own answer, asked without the code under test.
std::string ShellAnswer(int folder) {
  char path[MAX_PATH] = "";
  // FALSE asks the shell not to create the folder; a failed call gives empty text.
  if (!SHGetSpecialFolderPathA(nullptr, path, folder, FALSE)) path[0] = '\0';
  return path;
}

// The run's directories of a test.
struct TestRun {
  // The body fills Current after Scope has already registered it; that is still in time, because
  // run values are read at lookup.
  TestRun() {
    Current.InstallDir = "d:\\Apps\\Widget";
    Current.UninstallDir = "d:\\Apps\\Widget\\Uninstall";
    // Points at the member above, which is declared before Current, so it is built first and
    // destroyed last.
    Current.SharedDir = &Shared;
  }
  String Shared = "C:\\Program Files\\Common Files\\Example";
  Run Current;
  // Declared last, so it is destroyed first, ending the run before Current and Shared go away.
  ScopedRun Scope{Current};
};

TEST(DirectoryVariablesOnThisSystem, TokensFromTheRegistryAndTheRun) {
  const RegistryCase values[] = {
      {HKEY_LOCAL_MACHINE, kSetup, "BootDir", "e:\\"},
      {HKEY_LOCAL_MACHINE, kCurrentVersion, "CommonFilesDir", "C:\\Prog\\Common\\"},
      {HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir", "C:\\Prog"},
      {HKEY_LOCAL_MACHINE, kCurrentVersion, "DevicePath", "%SystemRoot%\\inf;%SystemRoot%\\x"},
      {HKEY_LOCAL_MACHINE, kCurrentVersion, "MediaPath", "C:\\Sounds\\"},
      {HKEY_CURRENT_USER, kShellFolders, "Favorites", "C:\\User\\Favs"},
      {HKEY_LOCAL_MACHINE, kShellFolders, "Common Favorites", "C:\\Everyone\\Favs"},
      {HKEY_CURRENT_USER, kShellFolders, "Fonts", "C:\\"},
      {HKEY_CURRENT_USER, kShellFolders, "Desktop", "C:\\User\\Desk\\"},
      {HKEY_LOCAL_MACHINE, kShellFolders, "Common Desktop", "C:\\Everyone\\Desk"},
      {HKEY_CURRENT_USER, kShellFolders, "Personal", "C:\\User\\Docs"},
      {HKEY_LOCAL_MACHINE, kShellFolders, "Common Documents", "C:\\Everyone\\Docs"},
      {HKEY_CURRENT_USER, kShellFolders, "Start Menu", "C:\\User\\Menu"},
      {HKEY_LOCAL_MACHINE, kShellFolders, "Common Start Menu", "C:\\Everyone\\Menu"},
      {HKEY_CURRENT_USER, kShellFolders, "Programs", "C:\\User\\Menu\\Progs"},
      {HKEY_LOCAL_MACHINE, kShellFolders, "Common Programs", "C:\\Everyone\\Menu\\Progs"},
      {HKEY_CURRENT_USER, kShellFolders, "Startup", "C:\\User\\Menu\\Progs\\Up"},
      {HKEY_LOCAL_MACHINE, kShellFolders, "Common Startup", "C:\\Everyone\\Menu\\Progs\\Up"},
      {HKEY_LOCAL_MACHINE, kINetStp, "PathWWWRoot", "F:\\Web\\Root\\"},
      {HKEY_CURRENT_USER, kShellFolders, "AppData", "C:\\User\\Data"},
  };
  // Every override lives until the end of the test, and each restores its own value as it is
  // destroyed.
  std::vector<std::unique_ptr<RegistryOverride>> overrides;
  for (const RegistryCase& v : values) {
    overrides.push_back(std::make_unique<RegistryOverride>(v.Root, v.Key, v.Name, v.Value));
  }
  TestRun test_run;
  char system[MAX_PATH] = "", root[MAX_PATH] = "";
  GetSystemDirectoryA(system, MAX_PATH);
  // The real system root, needed because the DevicePath value written above holds %SystemRoot%
  // twice.
  ExpandEnvironmentStringsA("%SystemRoot%", root, MAX_PATH);
  const std::string program = ProgramPath();
  const std::string program_dir = program.substr(0, program.rfind('\\'));
  const TokenCase cases[] = {
      {"%BootDrive%", "E:"},
      {"%CommonDir%", "C:\\Prog\\Common"},
      {"%InstallDir%", "d:\\Apps\\Widget"},
      {"%InstallDrive%", "D:"},
      {"%UninstallDir%", "d:\\Apps\\Widget\\Uninstall"},
      {"%ProgramsDir%", "C:\\Prog"},
      {"%SharedDir%", "C:\\Program Files\\Common Files\\Example"},
      {"%SystemDir%", system},
      {"%InstallerDir%", program_dir.size() == 2 ? program_dir + "\\" : program_dir},
      {"%InstallerDrive%", std::string(1, static_cast<char>(toupper(program[0])))},
      {"%InstallerFilename%", program.substr(program.rfind('\\') + 1)},
      {"%InstallerFilepath%", program},
      {"%DeviceDir%", std::string(root) + "\\inf;" + root + "\\x"},
      {"%MediaDir%", "C:\\Sounds"},
      {"%FavoritesDir%", "C:\\User\\Favs"},
      {"%FavoritesAllDir%", "C:\\Everyone\\Favs"},
      {"%FontDir%", "C:\\"},
      {"%DesktopDir%", "C:\\User\\Desk"},
      {"%DesktopAllDir%", "C:\\Everyone\\Desk"},
      {"%DocumentDir%", "C:\\User\\Docs"},
      {"%DocumentAllDir%", "C:\\Everyone\\Docs"},
      {"%StartMenuDir%", "C:\\User\\Menu"},
      {"%StartMenuAllDir%", "C:\\Everyone\\Menu"},
      {"%SMProgramsDir%", "C:\\User\\Menu\\Progs"},
      {"%SMProgramsAllDir%", "C:\\Everyone\\Menu\\Progs"},
      {"%StartupDir%", "C:\\User\\Menu\\Progs\\Up"},
      {"%StartupAllDir%", "C:\\Everyone\\Menu\\Progs\\Up"},
      {"%Inetpub%", "F:\\Web"},
      {"%AppDataDir%", "C:\\User\\Data"},
      {"%Temp%", ProcessSystemPaths().TempDir().c_str()},
      {"%WinDir%", ProcessSystemPaths().WindowsDir().c_str()},
      {"%winDIR%\\%startupdir%",
       std::string(ProcessSystemPaths().WindowsDir().c_str()) + "\\C:\\User\\Menu\\Progs\\Up"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(Expanded(c.Text), c.Expected) << c.Text;
  // The lookups that shortcuts and PATH call directly.
  DirectoryVariables& variables = SystemDirectoryVariables();
  EXPECT_EQ(variables.DesktopDir(), "C:\\User\\Desk");
  EXPECT_EQ(variables.SMProgramsAllDir(), "C:\\Everyone\\Menu\\Progs");
  // 'E' comes from the BootDir value "e:\" written above.
  EXPECT_EQ(variables.BootDriveLetter(), 'E');
}

TEST(DirectoryVariablesOnThisSystem, TheShellAndTheDefaultsWhenTheRegistryIsSilent) {
  const RegistryCase values[] = {
      {HKEY_LOCAL_MACHINE, kSetup, "BootDir", nullptr},
      {HKEY_LOCAL_MACHINE, kCurrentVersion, "CommonFilesDir", nullptr},
      {HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir", nullptr},
      {HKEY_LOCAL_MACHINE, kCurrentVersion, "DevicePath", nullptr},
      {HKEY_LOCAL_MACHINE, kCurrentVersion, "MediaPath", nullptr},
      {HKEY_CURRENT_USER, kShellFolders, "Fonts", nullptr},
      {HKEY_CURRENT_USER, kShellFolders, "Desktop", nullptr},
      {HKEY_LOCAL_MACHINE, kShellFolders, "Common Desktop", nullptr},
      {HKEY_CURRENT_USER, kShellFolders, "Personal", nullptr},
      {HKEY_CURRENT_USER, kShellFolders, "Programs", nullptr},
      {HKEY_LOCAL_MACHINE, kShellFolders, "Common Programs", nullptr},
      {HKEY_CURRENT_USER, kShellFolders, "Startup", nullptr},
      {HKEY_LOCAL_MACHINE, kShellFolders, "Common Startup", nullptr},
      {HKEY_CURRENT_USER, kShellFolders, "AppData", nullptr},
      {HKEY_LOCAL_MACHINE, kINetStp, "PathWWWRoot", nullptr},
  };
  std::vector<std::unique_ptr<RegistryOverride>> overrides;
  for (const RegistryCase& v : values) {
    overrides.push_back(std::make_unique<RegistryOverride>(v.Root, v.Key, v.Name, v.Value));
  }
  TestRun test_run;
  // A UNC install directory has no drive, so %InstallDrive% is expected to be empty.
  test_run.Current.InstallDir = "\\\\server\\share\\Widget";
  const std::string windows = ProcessSystemPaths().WindowsDir().c_str();
  const struct {
    const char* Text;
    int Folder;
  } shell_cases[] = {
      {"%CommonDir%", kFolderProgramFilesCommon},
      {"%ProgramsDir%", kFolderProgramFiles},
      {"%FontDir%", kFolderFonts},
      {"%DesktopDir%", kFolderDesktopDirectory},
      {"%DesktopAllDir%", kFolderCommonDesktopDirectory},
      {"%DocumentDir%", kFolderPersonal},
      {"%SMProgramsDir%", kFolderPrograms},
      {"%SMProgramsAllDir%", kFolderCommonPrograms},
      {"%StartupDir%", kFolderStartup},
      {"%StartupAllDir%", kFolderCommonStartup},
      {"%AppDataDir%", kFolderAppData},
  };
  for (const auto& c : shell_cases) {
    const std::string answer = ShellAnswer(c.Folder);
    // An empty shell answer would make the comparison meaningless, so it counts as a failure of
    // its own.
    EXPECT_FALSE(answer.empty()) << c.Text;
    EXPECT_EQ(Expanded(c.Text), answer) << c.Text;
  }
  // With the values deleted, these tokens have no shell source and fall to fixed defaults or ones
  // built on the Windows directory.
  const TokenCase default_cases[] = {
      {"%BootDrive%", "C:"},
      {"%InstallDrive%", ""},
      {"%DeviceDir%", windows + "\\INF"},
      {"%MediaDir%", windows + "\\Media"},
      {"%Inetpub%", "c:\\Inetpub"},
  };
  for (const TokenCase& c : default_cases) EXPECT_EQ(Expanded(c.Text), c.Expected) << c.Text;
}

// Restores an environment variable when the test ends.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const std::string& value) : name_(name) {
    // 32768 bytes holds the largest value an environment variable can have.
    char old[32768];
    const DWORD n = GetEnvironmentVariableA(name, old, sizeof old);
    // A return of zero means the variable is unset, and one at or above the buffer size means it
    // did not fit; only a value copied whole counts as saved.
    had_ = n > 0 && n < sizeof old;
    if (had_) old_ = old;
    SetEnvironmentVariableA(name, value.c_str());
  }
  // A null value removes the variable again when it did not exist before.
  ~EnvironmentOverride() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(DirectoryVariablesOnThisSystem, TheEnvironmentStepFollowsTheTokens) {
  // The value holds a directory token, which the environment step brings in after tokens are
  // replaced.
  EnvironmentOverride tools("QELU_TOOLS", "%WinDir%\\tools");
  // An environment value is expanded after the tokens: a token it holds stays.
  EXPECT_EQ(Expanded("%QELU_TOOLS%;%Unset_Qelu_Name%"), "%WinDir%\\tools;%Unset_Qelu_Name%");
}

TEST(DirectoryVariablesOnThisSystem, ALongExpansionIsWholeOrNotDone) {
  const std::string windows = ProcessSystemPaths().WindowsDir().c_str();
  struct Case {
    size_t Each;  // the length of each of the two variables
    bool Whole;
  };
  // Longer than the first buffer, and longer than the system can expand without cutting.
  for (const Case& c : {Case{16100, true}, Case{20000, false}}) {
    // 16100 characters each fits the system's expansion, while 20000 each does not, so that
    // expansion fails.
    const std::string a(c.Each, 'a'), b(c.Each, 'b');
    EnvironmentOverride first("QELU_LONG_A", a);
    EnvironmentOverride second("QELU_LONG_B", b);
    String text = "%WinDir%\\%QELU_LONG_A%%QELU_LONG_B%";
    EXPECT_EQ(ExpandDirectoryVariables(text), c.Whole) << c.Each;
    const std::string expected =
        c.Whole ? windows + "\\" + a + b : windows + "\\%QELU_LONG_A%%QELU_LONG_B%";
    // Compared without printing 40,000 characters.
    EXPECT_EQ(static_cast<size_t>(text.Length()), expected.size()) << c.Each;
    // Compares the whole text without printing it on failure.
    EXPECT_TRUE(text.c_str() == expected) << c.Each;
  }
}

}  // namespace
}  // namespace qelu
