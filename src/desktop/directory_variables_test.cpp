/*
 * Checks DirectoryVariables against a fake system held in maps, which pins down where each token's
 * value comes from: the registry first, then the shell's special folders, then fixed defaults
 * built on the Windows directory. FakeSources answers every DirectorySources query from its
 * tables. Its environment step is a case-insensitive replace of each %NAME% it knows, and it can
 * be told to fail. ExpectTokens builds one DirectoryVariables over the sources and runs each token
 * through Expand. Later tests pin down trailing backslashes, drive letters, DevicePath's
 * environment handling, the order in which tokens are replaced, and OneLevelAbove.
 */
#include "desktop/directory_variables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace qelu {
namespace {

// Each prefix ends in a backslash so that a value name can be appended directly, and it starts
// with the same root head that FakeSources::RegistryText puts in front of a path.
constexpr char kUserFolders[] =
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";
constexpr char kCommonFolders[] =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";
constexpr char kCurrentVersion[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\";

// A system given as tables. Registry values are keyed by "HKCU\" or "HKLM\" and their path.
struct FakeSources : DirectorySources {
  // A miss returns an empty String, which the code under test treats as the registry giving no
  // answer, so it goes on to the shell or a default.
  std::map<std::string, std::string> Registry;
  // Keyed by the kFolder constants that the code under test passes to SpecialFolder.
  std::map<int, std::string> Folders;
  // ExpandEnvironment ignores letter case, so an entry "SYSTEMROOT" also replaces %SystemRoot% and
  // %systemroot%.
  std::map<std::string, std::string> Environment;  // upper-case names
  // When set, ExpandEnvironment returns false before it writes anything to its output.
  bool EnvironmentFails = false;
  // A drive-letter default, so the installer tokens have values even in tests that never set it.
  std::string Installer = "D:\\Downloads\\setup.exe";
  // Empty by default, so %InstallDir%, %UninstallDir% and %SharedDir% expand to empty text unless
  // a test fills them.
  std::string Install, Uninstall, Shared;

  // Rebuilds the map key from the root, e.g. kCurrentUser plus "Software\...\Fonts" looks up
  // "HKCU\Software\...\Fonts".
  String RegistryText(RegistryRoot root, const String& key_and_value) override {
    const std::string key = (root == RegistryRoot::kCurrentUser ? "HKCU\\" : "HKLM\\") +
                            std::string(key_and_value.c_str());
    auto found = Registry.find(key);
    return found == Registry.end() ? String() : String(found->second.c_str());
  }
  String SpecialFolder(int folder) override {
    auto found = Folders.find(folder);
    return found == Folders.end() ? String() : String(found->second.c_str());
  }
  // Fixed answers; the defaults test shows fallbacks built on these, e.g. "C:\WINDOWS\Media".
  String SystemDir() override { return "C:\\WINDOWS\\SYSTEM"; }
  String WindowsDir() override { return "C:\\WINDOWS"; }
  String TempDir() override { return "C:\\TEMP"; }
  String InstallerPath() override { return Installer.c_str(); }
  String InstallDir() override { return Install.c_str(); }
  String UninstallDir() override { return Uninstall.c_str(); }
  String SharedDir() override { return Shared.c_str(); }
  // Replaces each known name in map order; a name with no entry is left as it stands.
  bool ExpandEnvironment(const String& text, String& expanded) override {
    if (EnvironmentFails) return false;
    expanded = text;
    for (const auto& [name, value] : Environment) {
      expanded.Replace(("%" + name + "%").c_str(), value.c_str(), kFindIgnoreCase);
    }
    return true;
  }
};

// Records a failure, naming the input, if Expand reports false; the text is returned either way.
std::string Expanded(DirectoryVariables& variables, const char* text) {
  String s = text;
  EXPECT_TRUE(variables.Expand(s)) << text;
  return s.c_str();
}

struct TokenCase {
  const char* Token;
  const char* Value;
};

// One DirectoryVariables serves the whole list. Other tests change the sources after construction
// and see the change, so lookups read the sources when they run.
void ExpectTokens(FakeSources& sources, const std::vector<TokenCase>& cases, const char* what) {
  DirectoryVariables variables(sources);
  for (const TokenCase& c : cases) {
    EXPECT_EQ(Expanded(variables, c.Token), c.Value) << what << ": " << c.Token;
  }
}

// Every folder named in the registry, some with a trailing backslash.
FakeSources RegistrySystem() {
  // The run's directories use a lower-case drive on purpose, so the drive tokens can be seen to
  // upper-case it.
  FakeSources s;
  s.Install = "d:\\Apps\\Widget";
  s.Uninstall = "d:\\Apps\\Widget\\Uninstall";
  s.Shared = "C:\\Shared\\Example";
  // CommonFilesDir, MediaPath, Fonts and PathWWWRoot end in a backslash, which the lookups strip:
  // "C:\Prog\Common\" gives "C:\Prog\Common".
  s.Registry = {
      {"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Setup\\BootDir", "e:\\"},
      {std::string(kCurrentVersion) + "CommonFilesDir", "C:\\Prog\\Common\\"},
      {std::string(kCurrentVersion) + "ProgramFilesDir", "C:\\Prog"},
      {std::string(kCurrentVersion) + "DevicePath", "C:\\Drivers\\INF"},
      {std::string(kCurrentVersion) + "MediaPath", "C:\\Sounds\\"},
      {std::string(kUserFolders) + "Favorites", "C:\\Me\\Favs"},
      {std::string(kCommonFolders) + "Common Favorites", "C:\\All\\Favs"},
      {std::string(kUserFolders) + "Fonts", "C:\\Fonts\\"},
      {std::string(kUserFolders) + "Desktop", "C:\\Me\\Desk"},
      {std::string(kCommonFolders) + "Common Desktop", "C:\\All\\Desk"},
      {std::string(kUserFolders) + "Personal", "C:\\Me\\Docs"},
      {std::string(kCommonFolders) + "Common Documents", "C:\\All\\Docs"},
      {std::string(kUserFolders) + "Start Menu", "C:\\Me\\Menu"},
      {std::string(kCommonFolders) + "Common Start Menu", "C:\\All\\Menu"},
      {std::string(kUserFolders) + "Programs", "C:\\Me\\Menu\\Progs"},
      {std::string(kCommonFolders) + "Common Programs", "C:\\All\\Menu\\Progs"},
      {std::string(kUserFolders) + "Startup", "C:\\Me\\Menu\\Progs\\Up"},
      {std::string(kCommonFolders) + "Common Startup", "C:\\All\\Menu\\Progs\\Up"},
      {"HKLM\\SOFTWARE\\Microsoft\\INetStp\\PathWWWRoot", "F:\\Web\\Root\\"},
      {std::string(kUserFolders) + "AppData", "C:\\Me\\Data"},
  };
  // The registry comes first: the shell's answers are never used.
  for (int folder = 0; folder < 64; ++folder) s.Folders[folder] = "X:\\Shell";
  return s;
}

// BootDir "e:\" gives "E:", and Install "d:\Apps\Widget" gives %InstallDrive% "D:".
// %InstallerDrive% is the bare letter "D". PathWWWRoot "F:\Web\Root\" loses its backslash and then
// one level, giving "F:\Web".
TEST(DirectoryVariables, EveryTokenFromTheRegistryAndTheRun) {
  FakeSources s = RegistrySystem();
  ExpectTokens(s,
               {
                   {"%BootDrive%", "E:"},
                   {"%CommonDir%", "C:\\Prog\\Common"},
                   {"%InstallDir%", "d:\\Apps\\Widget"},
                   {"%InstallDrive%", "D:"},
                   {"%UninstallDir%", "d:\\Apps\\Widget\\Uninstall"},
                   {"%ProgramsDir%", "C:\\Prog"},
                   {"%SharedDir%", "C:\\Shared\\Example"},
                   {"%SystemDir%", "C:\\WINDOWS\\SYSTEM"},
                   {"%InstallerDir%", "D:\\Downloads"},
                   {"%InstallerDrive%", "D"},
                   {"%InstallerFilename%", "setup.exe"},
                   {"%InstallerFilepath%", "D:\\Downloads\\setup.exe"},
                   {"%DeviceDir%", "C:\\Drivers\\INF"},
                   {"%MediaDir%", "C:\\Sounds"},
                   {"%FavoritesDir%", "C:\\Me\\Favs"},
                   {"%FavoritesAllDir%", "C:\\All\\Favs"},
                   {"%FontDir%", "C:\\Fonts"},
                   {"%DesktopDir%", "C:\\Me\\Desk"},
                   {"%DesktopAllDir%", "C:\\All\\Desk"},
                   {"%DocumentDir%", "C:\\Me\\Docs"},
                   {"%DocumentAllDir%", "C:\\All\\Docs"},
                   {"%StartMenuDir%", "C:\\Me\\Menu"},
                   {"%StartMenuAllDir%", "C:\\All\\Menu"},
                   {"%SMProgramsDir%", "C:\\Me\\Menu\\Progs"},
                   {"%SMProgramsAllDir%", "C:\\All\\Menu\\Progs"},
                   {"%StartupDir%", "C:\\Me\\Menu\\Progs\\Up"},
                   {"%StartupAllDir%", "C:\\All\\Menu\\Progs\\Up"},
                   {"%Inetpub%", "F:\\Web"},
                   {"%AppDataDir%", "C:\\Me\\Data"},
                   {"%Temp%", "C:\\TEMP"},
                   {"%WinDir%", "C:\\WINDOWS"},
               },
               "registry");
}

// The registry is empty, so each folder token takes the shell's answer for its own folder id.
TEST(DirectoryVariables, TheShellWhenTheRegistryIsSilent) {
  FakeSources s;
  s.Folders = {
      {kFolderProgramFilesCommon, "S:\\Common"},
      {kFolderProgramFiles, "S:\\Programs"},
      {kFolderFavorites, "S:\\Favs"},
      {kFolderCommonFavorites, "S:\\All Favs"},
      {kFolderFonts, "S:\\Fonts"},
      {kFolderDesktopDirectory, "S:\\Desk"},
      {kFolderCommonDesktopDirectory, "S:\\All Desk"},
      {kFolderPersonal, "S:\\Docs"},
      {kFolderCommonDocuments, "S:\\All Docs"},
      {kFolderStartMenu, "S:\\Menu"},
      {kFolderCommonStartMenu, "S:\\All Menu"},
      {kFolderPrograms, "S:\\Progs"},
      {kFolderCommonPrograms, "S:\\All Progs"},
      {kFolderStartup, "S:\\Up"},
      {kFolderCommonStartup, "S:\\All Up"},
      {kFolderAppData, "S:\\Data"},
  };
  ExpectTokens(s,
               {
                   {"%CommonDir%", "S:\\Common"},
                   {"%ProgramsDir%", "S:\\Programs"},
                   {"%FavoritesDir%", "S:\\Favs"},
                   {"%FavoritesAllDir%", "S:\\All Favs"},
                   {"%FontDir%", "S:\\Fonts"},
                   {"%DesktopDir%", "S:\\Desk"},
                   {"%DesktopAllDir%", "S:\\All Desk"},
                   {"%DocumentDir%", "S:\\Docs"},
                   {"%DocumentAllDir%", "S:\\All Docs"},
                   {"%StartMenuDir%", "S:\\Menu"},
                   {"%StartMenuAllDir%", "S:\\All Menu"},
                   {"%SMProgramsDir%", "S:\\Progs"},
                   {"%SMProgramsAllDir%", "S:\\All Progs"},
                   {"%StartupDir%", "S:\\Up"},
                   {"%StartupAllDir%", "S:\\All Up"},
                   {"%AppDataDir%", "S:\\Data"},
               },
               "shell");
}

// With nothing answering, the defaults either hang off WindowsDir ("C:\WINDOWS") or are fixed
// lower-case paths. An all-users folder gets the same default as its per-user twin, and
// %AppDataDir% has no default, so it stays empty.
TEST(DirectoryVariables, FixedDefaultsWhenNothingAnswers) {
  FakeSources s;
  ExpectTokens(s,
               {
                   {"%BootDrive%", "C:"},
                   {"%CommonDir%", "c:\\Program Files\\Common Files"},
                   {"%InstallDir%", ""},
                   {"%InstallDrive%", ""},
                   {"%UninstallDir%", ""},
                   {"%ProgramsDir%", "c:\\Program Files"},
                   {"%SharedDir%", ""},
                   {"%DeviceDir%", "C:\\WINDOWS\\INF"},
                   {"%MediaDir%", "C:\\WINDOWS\\Media"},
                   {"%FavoritesDir%", "C:\\WINDOWS\\Favorites"},
                   {"%FavoritesAllDir%", "C:\\WINDOWS\\Favorites"},
                   {"%FontDir%", "C:\\WINDOWS\\Fonts"},
                   {"%DesktopDir%", "C:\\WINDOWS\\Desktop"},
                   {"%DesktopAllDir%", "C:\\WINDOWS\\Desktop"},
                   {"%DocumentDir%", "c:\\My Documents"},
                   {"%DocumentAllDir%", "c:\\My Documents"},
                   {"%StartMenuDir%", "C:\\WINDOWS\\Start Menu"},
                   {"%StartMenuAllDir%", "C:\\WINDOWS\\Start Menu"},
                   {"%SMProgramsDir%", "C:\\WINDOWS\\Start Menu\\Programs"},
                   {"%SMProgramsAllDir%", "C:\\WINDOWS\\Start Menu\\Programs"},
                   {"%StartupDir%", "C:\\WINDOWS\\Start Menu\\Programs\\StartUp"},
                   {"%StartupAllDir%", "C:\\WINDOWS\\Start Menu\\Programs\\StartUp"},
                   {"%Inetpub%", "c:\\Inetpub"},
                   {"%AppDataDir%", ""},
               },
               "defaults");
}

// Shows the chain: %CommonDir% appends "\Common Files" to the registry's ProgramFilesDir. Each
// all-users folder takes its per-user twin, and %SMProgramsAllDir% and %StartupAllDir% append
// "\Programs" and "\StartUp" to the all-users start menu.
TEST(DirectoryVariables, FallbacksBuildOnTheFolderTheyFallBackTo) {
  // A per-user folder found by the shell carries its all-users twin and the folders below it.
  FakeSources s;
  s.Registry[std::string(kCurrentVersion) + "ProgramFilesDir"] = "P:\\Apps";
  s.Folders[kFolderStartMenu] = "S:\\Menu";
  s.Folders[kFolderFavorites] = "S:\\Favs";
  s.Folders[kFolderDesktopDirectory] = "S:\\Desk";
  s.Folders[kFolderPersonal] = "S:\\Docs";
  ExpectTokens(s,
               {
                   {"%CommonDir%", "P:\\Apps\\Common Files"},
                   {"%FavoritesAllDir%", "S:\\Favs"},
                   {"%DesktopAllDir%", "S:\\Desk"},
                   {"%DocumentAllDir%", "S:\\Docs"},
                   {"%StartMenuAllDir%", "S:\\Menu"},
                   {"%SMProgramsAllDir%", "S:\\Menu\\Programs"},
                   {"%StartupAllDir%", "S:\\Menu\\Programs\\StartUp"},
               },
               "fallbacks");
}

// With only Common Startup known, the all-users start menu is taken two levels above it, and a
// trailing backslash on the value makes no difference.
TEST(DirectoryVariables, CommonStartupNamesTheAllUsersStartMenu) {
  for (const char* startup : {"X:\\Profiles\\Start Menu\\Programs\\StartUp",
                              "X:\\Profiles\\Start Menu\\Programs\\StartUp\\"}) {
    FakeSources s;
    s.Registry[std::string(kCommonFolders) + "Common Startup"] = startup;
    ExpectTokens(s,
                 {
                     {"%StartMenuAllDir%", "X:\\Profiles\\Start Menu"},
                     {"%SMProgramsAllDir%", "X:\\Profiles\\Start Menu\\Programs"},
                     {"%StartupAllDir%", "X:\\Profiles\\Start Menu\\Programs\\StartUp"},
                 },
                 startup);
  }
}

TEST(DirectoryVariables, TrailingBackslashOfARegistryValue) {
  // Only one trailing backslash is removed, and only from a value longer than three characters.
  // "C:\" and "ab\" keep theirs, "abc\" becomes "abc", and "C:\Fonts\\" keeps one backslash.
  const TokenCase cases[] = {
      {"C:\\", "C:\\"},           {"C:\\Fonts\\", "C:\\Fonts"},
      {"C:\\Fonts", "C:\\Fonts"}, {"ab\\", "ab\\"},
      {"abc\\", "abc"},           {"C:\\Fonts\\\\", "C:\\Fonts\\"},
  };
  for (const TokenCase& c : cases) {
    FakeSources s;
    s.Registry[std::string(kUserFolders) + "Fonts"] = c.Token;
    s.Registry[std::string(kCurrentVersion) + "MediaPath"] = c.Token;
    DirectoryVariables variables(s);
    // A shell-folder value and a CurrentVersion value follow the same trimming rule.
    EXPECT_EQ(variables.FontDir(), c.Value) << c.Token;
    EXPECT_EQ(variables.MediaDir(), c.Value) << c.Token;
  }
}

TEST(DirectoryVariables, DriveTokens) {
  struct Case {
    const char* BootDir;
    const char* Install;
    const char* Installer;
    const char* Expected;  // %BootDrive%|%InstallDrive%|%InstallerDrive%|dir|name
  };
  // Boot drive: "d:\" gives "D:", while an empty value, a UNC path, "1:\" (not a letter) and the
  // bare "c" all give "C:". The install drive is empty for a UNC path or an empty dir, and "q:"
  // gives "Q:". The installer's dir keeps the backslash of a root ("e:\", "Q:\"), is "z:" for
  // "z:s.exe", and is the share path for UNC.
  const Case cases[] = {
      {"d:\\", "d:\\apps", "e:\\setup.exe", "D:|D:|E|e:\\|setup.exe"},
      {"", "\\\\server\\share\\apps", "\\\\server\\share\\setup.exe",
       "C:|||\\\\server\\share|setup.exe"},
      {"\\\\server\\boot", "C:\\x", "C:\\a\\b\\s.exe", "C:|C:|C|C:\\a\\b|s.exe"},
      {"1:\\", "", "z:s.exe", "C:||Z|z:|s.exe"},
      {"c", "q:", "Q:\\s.exe", "C:|Q:|Q|Q:\\|s.exe"},
  };
  for (const Case& c : cases) {
    FakeSources s;
    // An empty BootDir leaves the value absent, which is different from storing an empty string.
    if (*c.BootDir) {
      s.Registry["HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Setup\\BootDir"] = c.BootDir;
    }
    s.Install = c.Install;
    s.Installer = c.Installer;
    DirectoryVariables variables(s);
    EXPECT_EQ(Expanded(variables,
                       "%BootDrive%|%InstallDrive%|%InstallerDrive%|%InstallerDir%|"
                       "%InstallerFilename%"),
              c.Expected);
    // BootDriveLetter is the first character of %BootDrive%, so it is always an upper-case letter,
    // defaulting to 'C'.
    EXPECT_EQ(variables.BootDriveLetter(), c.Expected[0]);
  }
}

TEST(DirectoryVariables, DevicePathWithTheSystemRoot) {
  FakeSources s;
  // Upper-case name, as FakeSources expects; the stored value spells it in two letter cases.
  s.Environment["SYSTEMROOT"] = "C:\\WINNT";
  s.Registry[std::string(kCurrentVersion) + "DevicePath"] = "%SystemRoot%\\inf;%systemroot%\\x";
  DirectoryVariables variables(s);
  // The lookup replaces the first only; the environment step of an expansion does the rest.
  EXPECT_EQ(variables.DeviceDir(), "C:\\WINNT\\inf;%systemroot%\\x");
  // Expand's own environment step then replaces the second %systemroot%.
  EXPECT_EQ(Expanded(variables, "%DeviceDir%"), "C:\\WINNT\\inf;C:\\WINNT\\x");
  // Without the variable the value stays as stored.
  s.Environment.clear();
  // The DirectoryVariables built above sees the change, because DeviceDir reads its sources at
  // each call.
  EXPECT_EQ(variables.DeviceDir(), "%SystemRoot%\\inf;%systemroot%\\x");
  s.EnvironmentFails = true;
  // A failing environment step also gives the stored value, not empty text.
  EXPECT_EQ(variables.DeviceDir(), "%SystemRoot%\\inf;%systemroot%\\x");
}

TEST(DirectoryVariables, InetpubIsOneLevelAboveTheWebRoot) {
  // Trailing backslash first, then one level up: "D:\wwwroot" gives "D:", and "wwwroot", which has
  // no backslash, gives empty text.
  const TokenCase cases[] = {
      {"D:\\Web\\wwwroot", "D:\\Web"},
      {"D:\\Web\\wwwroot\\", "D:\\Web"},
      {"D:\\wwwroot", "D:"},
      {"wwwroot", ""},
  };
  for (const TokenCase& c : cases) {
    FakeSources s;
    s.Registry["HKLM\\SOFTWARE\\Microsoft\\INetStp\\PathWWWRoot"] = c.Token;
    EXPECT_EQ(DirectoryVariables(s).Inetpub(), c.Value) << c.Token;
  }
}

TEST(DirectoryVariables, ReplacementRules) {
  FakeSources s = RegistrySystem();
  // %WinDir% is replaced after %InstallDir%, so this value ends up fully expanded, as the third
  // case shows.
  s.Install = "%WinDir%\\Widget";
  // Used to show the environment step running after the tokens in "%PATH%;%InstallDir%".
  s.Environment["PATH"] = "C:\\BIN";
  const TokenCase cases[] = {
      {"%startupdir%|%STARTUPDIR%|%StartupDir%",
       "C:\\Me\\Menu\\Progs\\Up|C:\\Me\\Menu\\Progs\\Up|C:\\Me\\Menu\\Progs\\Up"},
      // The closing percent sign keeps %StartupDir% out of %StartupAllDir%.
      {"%StartupAllDir%", "C:\\All\\Menu\\Progs\\Up"},
      // A value holding a later token is expanded again by that token's step.
      {"%InstallDir%\\bin", "C:\\WINDOWS\\Widget\\bin"},
      {"%PATH%;%InstallDir%", "C:\\BIN;C:\\WINDOWS\\Widget"},
      {"%Unknown% 100%", "%Unknown% 100%"},
      {"", ""},
  };
  DirectoryVariables variables(s);
  for (const TokenCase& c : cases) EXPECT_EQ(Expanded(variables, c.Token), c.Value) << c.Token;

  // Nothing put in by a later step is revisited.
  s.Install = "C:\\Apps";
  // %InstallDir% is replaced before %SharedDir%, and the environment step does not know the name,
  // so this text survives unchanged.
  s.Shared = "%InstallDir%\\Shared";
  EXPECT_EQ(Expanded(variables, "%SharedDir%"), "%InstallDir%\\Shared");
}

// Tokens are replaced before the environment step runs, so when that step fails, Expand returns
// false but keeps "C:\Fonts" and leaves %PATH% as written.
TEST(DirectoryVariables, AFailedEnvironmentStepKeepsTheReplacedTokens) {
  FakeSources s = RegistrySystem();
  s.EnvironmentFails = true;
  DirectoryVariables variables(s);
  String text = "%FontDir%\\%PATH%";
  EXPECT_FALSE(variables.Expand(text));
  EXPECT_EQ(text, "C:\\Fonts\\%PATH%");
}

TEST(DirectoryVariables, OneLevelAbove) {
  // Cuts at the last backslash, or after the drive colon when there is none ("C:a" gives "C:"). A
  // bare name gives empty text, and a UNC share gives its server.
  const TokenCase cases[] = {
      {"C:\\a\\b", "C:\\a"},         {"C:\\a", "C:"}, {"C:a", "C:"}, {"a", ""},
      {"\\\\srv\\share", "\\\\srv"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(OneLevelAbove(c.Token), c.Value) << c.Token;
}

}  // namespace
}  // namespace qelu
