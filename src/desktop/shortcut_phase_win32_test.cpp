#include "desktop/shortcut_phase_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

#include "core/disk_file_win32.h"
#include "core/environment_win32.h"
#include "core/file_system_win32.h"
#include "core/file_test_support_win32.h"
#include "core/windows_version_win32.h"
#include "desktop/shell_link_test_support_win32.h"

namespace qelu {
namespace {

constexpr char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";
constexpr char kFailureLeadIn[] = "Could not create:";

// The special folders of a test: Shell Folders values that name directories of its own, nothing
// from the shell, and the run's directories from the run in force.
class TestFolders : public DirectorySources {
 public:
  std::map<std::string, String> ShellFolders;  // value name: directory

  String RegistryText(RegistryRoot, const String& key_and_value) override {
    String name = key_and_value;
    if (!name.RemovePrefix(kShellFolders)) return String();
    const auto found = ShellFolders.find(Std(name));
    return found == ShellFolders.end() ? String() : found->second;
  }
  String SpecialFolder(int) override { return String(); }
  String SystemDir() override { return SystemDirectory(); }
  String WindowsDir() override { return WindowsDirectory(); }
  String TempDir() override { return TemporaryDirectory(); }
  String InstallerPath() override { return String(); }
  String InstallDir() override { return CurrentRun()->InstallDir; }
  String UninstallDir() override { return CurrentRun()->UninstallDir; }
  String SharedDir() override { return String(); }
  bool ExpandEnvironment(const String& text, String& expanded) override {
    return qelu::ExpandEnvironment(text, expanded);
  }
};

class TableTexts : public TextSource {
 public:
  String Text(int id) override {
    switch (id) {
      case 31:
        return kFailureLeadIn;
      case 33:
        return "Uninstall Notes";
      case 38:
        return "Shortcut to %s";
      default:
        return String();
    }
  }
};

struct Placement {
  bool Desktop = false;
  bool StartMenu = false;
  bool Startup = false;
  bool Keep = false;
};

class ShortcutPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_.Texts = &texts_;
    run_.InstallDir = scratch_ / "App";
    run_.UninstallDir = scratch_ / "App\\Uninstall";
    ASSERT_TRUE(CreateDirectoryChain(run_.UninstallDir));
    ASSERT_TRUE(WriteRaw(program_, "program"));
    ASSERT_TRUE(WriteRaw(tool_, "tool"));
    sources_.ShellFolders = {
        {"Desktop", User("Desktop")},           {"Common Desktop", All("Desktop")},
        {"Programs", User("Programs")},         {"Common Programs", All("Programs")},
        {"Startup", User("Programs\\StartUp")}, {"Common Startup", All("Programs\\StartUp")},
    };
    settings_.ProductStartMenu = "Maker\\Notes";
    settings_.UninstallerFileName = "Uninstall.exe";
    settings_.UninstallKeyName = "Notes";
  }

  String User(const char* rest) const { return JoinPath(scratch_ / "User", rest); }
  String All(const char* rest) const { return JoinPath(scratch_ / "All", rest); }

  // A record of the file phase's kind: its target is the installed program.
  ShortcutSpec& AddFileShortcut(const char* name, Placement placement) {
    ShortcutSpec& shortcut = file_shortcuts_.AddNew();
    shortcut.Target = program_;
    shortcut.Name = name;
    shortcut.OnDesktop = placement.Desktop;
    shortcut.InStartMenu = placement.StartMenu;
    shortcut.InStartup = placement.Startup;
    shortcut.KeepOnUninstall = placement.Keep;
    return shortcut;
  }

  bool RunPhase() { return RunShortcutPhase(run_, settings_, file_shortcuts_, folders_); }
  std::string Removals() const { return Std(run_.Removals.Text()); }

  ScopedOle ole_;
  ScratchDirectory scratch_;
  const String program_ = scratch_ / "App\\notes.exe";
  const String tool_ = scratch_ / "App\\tool.exe";
  TableTexts texts_;
  qelu::Run run_;
  ScopedRun in_force_{run_};
  TestFolders sources_;
  DirectoryVariables folders_{sources_};
  ArchiveSettings settings_;
  Vector<ShortcutSpec> file_shortcuts_;
};

TEST_F(ShortcutPhaseTest, EachPlaceHasItsFolderLogLineAndRemovalEntry) {
  struct Case {
    const char* Name;
    Placement Where;
    uint8_t Mode;
    const char* Link;  // below the scratch directory
    const char* Line;  // the log line up to the link's path
  };
  const Case cases[] = {
      {"Notes", {.Desktop = true}, 0, "User\\Desktop\\Notes.LNK", "Desktop Shortcut(Notes) -> "},
      {"Notes", {.Desktop = true}, 1, "All\\Desktop\\Notes.LNK", "Desktop Shortcut(Notes) -> "},
      {"Tools\\Notes",
       {.StartMenu = true},
       0,
       "User\\Programs\\Maker\\Notes\\Tools\\Notes.LNK",
       "Start Menu Shortcut(Tools\\Notes) -> "},
      {"Notes",
       {.Startup = true},
       0,
       "User\\Programs\\StartUp\\Notes.LNK",
       "Startup Shortcut(Notes) -> "},
      {"Kept",
       {.Startup = true, .Keep = true},
       1,
       "All\\Programs\\StartUp\\Kept.LNK",
       "Startup Shortcut(Kept) -> "},
      {"notes.lnk",
       {.Desktop = true},
       0,
       "User\\Desktop\\notes.lnk",
       "Desktop Shortcut(notes.lnk) -> "},
      {"",
       {.Desktop = true},
       0,
       "User\\Desktop\\Shortcut to notes.exe.LNK",
       "Desktop Shortcut(Shortcut to notes.exe) -> "},
  };
  run_.ProductFlags = kFlagLogEveryFile;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Link);
    file_shortcuts_.Clear();
    run_.Removals.Reset();
    run_.InstallLog.Clear();
    settings_.ShortcutMode = c.Mode;
    AddFileShortcut(c.Name, c.Where);

    EXPECT_EQ(RunPhase(), c.Where.Desktop);
    const String link = scratch_ / c.Link;
    EXPECT_EQ(ReadLink(link).Target, Std(program_));
    EXPECT_EQ(Std(run_.InstallLog), c.Line + Std(link) + "\r\n");
    EXPECT_EQ(Removals(), c.Where.Keep ? "" : Std(link) + "\r\n");
    EXPECT_EQ(Std(run_.FailureReport), "");
  }
}

TEST_F(ShortcutPhaseTest, RecordTextsAreSettledBeforeTheLinkIsMade) {
  ASSERT_TRUE(CreateDirectoryChain(scratch_ / "App\\Data"));
  ShortcutSpec& from_settings = settings_.ShortcutSpecs.AddNew();
  from_settings.OnDesktop = true;
  from_settings.ExpandTarget = true;
  from_settings.Target = "%InstallDir%\\notes.exe";
  from_settings.Name = "Notes";
  from_settings.Arguments = "/open \"%InstallDir%\\read me.txt\"";
  from_settings.WorkingDir = " \" %InstallDir%\\Data \" ";
  from_settings.Icon = "Icons\\notes.ico";
  // The file phase's records point at the installed file; a tilde names another program.
  ShortcutSpec& from_file = AddFileShortcut("Setup", {.StartMenu = true});
  from_file.Arguments = "~\"%InstallDir%\\tool.exe\"  /setup";
  from_file.Icon = scratch_ / "App\\tool.ico";

  EXPECT_TRUE(RunPhase());
  const LinkFields desktop = ReadLink(User("Desktop\\Notes.LNK"));
  EXPECT_EQ(desktop.Target, Std(program_));
  EXPECT_EQ(desktop.Arguments, "/open \"" + Std(scratch_ / "App\\read me.txt") + "\"");
  EXPECT_EQ(desktop.WorkingDir, Std(scratch_ / "App\\Data"));
  EXPECT_EQ(desktop.Icon, Std(scratch_ / "App\\Uninstall\\Icons\\notes.ico"));
  EXPECT_EQ(desktop.IconIndex, 0);
  EXPECT_EQ(desktop.ShowCommand, SW_SHOWNORMAL);
  const LinkFields start_menu = ReadLink(User("Programs\\Maker\\Notes\\Setup.LNK"));
  EXPECT_EQ(start_menu.Target, Std(tool_));
  EXPECT_EQ(start_menu.Arguments, "/setup");
  EXPECT_EQ(start_menu.WorkingDir, Std(run_.InstallDir));
  EXPECT_EQ(start_menu.Icon, Std(scratch_ / "App\\tool.ico"));
  EXPECT_EQ(start_menu.ShowCommand, SW_SHOWNORMAL);
}

TEST_F(ShortcutPhaseTest, WorkingDirectoryFallsBackToInstallDir) {
  ASSERT_TRUE(CreateDirectoryChain(scratch_ / "App\\Data"));
  struct Case {
    const char* Name;
    const char* WorkingDir;
    std::string Expected;
  };
  const Case cases[] = {
      {"Empty", "", Std(run_.InstallDir)},
      {"Blank", " \t\r\n", Std(run_.InstallDir)},
      {"Quoted blank", "\"  \"", Std(run_.InstallDir)},
      {"Missing", "%InstallDir%\\Missing", Std(run_.InstallDir)},
      {"A file", "%InstallDir%\\notes.exe", Std(run_.InstallDir)},
      {"Existing", "%InstallDir%\\Data", Std(scratch_ / "App\\Data")},
  };
  for (const Case& c : cases) AddFileShortcut(c.Name, {.Desktop = true}).WorkingDir = c.WorkingDir;
  EXPECT_TRUE(RunPhase());
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLink(JoinPath(User("Desktop"), String(c.Name) + String(".LNK"))).WorkingDir,
              c.Expected)
        << c.Name;
  }
}

TEST_F(ShortcutPhaseTest, DesktopFolderIsPreparedOnceAndHoldsEveryDesktopLink) {
  settings_.DesktopFolderName = "Notes Folder";
  settings_.DesktopFolderIcon = String("ICON\0DATA", 9);
  run_.ProductFlags = kFlagLogEveryFile;
  AddFileShortcut("First", {.Desktop = true});
  AddFileShortcut("Second", {.Desktop = true});

  EXPECT_TRUE(RunPhase());
  const String folder = User("Desktop\\Notes Folder");
  const String ini = JoinPath(folder, "Desktop.ini");
  const String icon = JoinPath(run_.UninstallDir, "Desktop Icon.ico");
  const String first = JoinPath(folder, "First.LNK");
  const String second = JoinPath(folder, "Second.LNK");
  EXPECT_EQ(ReadLink(first).Target, Std(program_));
  EXPECT_EQ(ReadLink(second).Target, Std(program_));
  EXPECT_EQ(ReadRaw(icon), std::string("ICON\0DATA", 9));
  char text[MAX_PATH] = "";
  GetPrivateProfileStringA(".ShellClassInfo", "IconFile", "", text, MAX_PATH, ini.c_str());
  EXPECT_EQ(std::string(text), Std(icon));
  GetPrivateProfileStringA(".ShellClassInfo", "IconIndex", "", text, MAX_PATH, ini.c_str());
  EXPECT_EQ(std::string(text), "0");
  EXPECT_TRUE(FileAttributes(folder) & FILE_ATTRIBUTE_SYSTEM);
  EXPECT_TRUE(FileAttributes(folder) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(FileAttributes(ini) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  EXPECT_EQ(Removals(), Std(ini) + "\r\n~" + Std(folder) + "\r\n" + Std(icon) + "\r\n" +
                            Std(first) + "\r\n" + Std(second) + "\r\n");
  EXPECT_EQ(Std(run_.InstallLog), "Desktop Folder Shortcut(First) -> " + Std(first) +
                                      "\r\nDesktop Folder Shortcut(Second) -> " + Std(second) +
                                      "\r\n");
  EXPECT_EQ(Std(run_.FailureReport), "");
}

TEST_F(ShortcutPhaseTest, IconThatCannotBeWrittenOnlyCostsTheFolderItsIcon) {
  settings_.DesktopFolderName = "Notes Folder";
  settings_.DesktopFolderIcon = "ICON";
  settings_.ShortcutMode = 1;
  run_.UninstallDir = scratch_ / "Missing";
  AddFileShortcut("First", {.Desktop = true});

  EXPECT_TRUE(RunPhase());
  const String folder = All("Desktop\\Notes Folder");
  const String link = JoinPath(folder, "First.LNK");
  EXPECT_EQ(ReadLink(link).Target, Std(program_));
  EXPECT_FALSE(FileExists(JoinPath(folder, "Desktop.ini")));
  EXPECT_FALSE(FileAttributes(folder) & FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(Std(run_.FailureReport), "Failed to create Desktop shortcut folder icon \"" +
                                         Std(scratch_ / "Missing\\Desktop Icon.ico") + "\"\r\n");
  EXPECT_EQ(Removals(), Std(JoinPath(folder, "Desktop.ini")) + "\r\n~" + Std(folder) + "\r\n" +
                            Std(link) + "\r\n");
}

TEST_F(ShortcutPhaseTest, DesktopFolderThatCannotBeMadeIsReportedWithItsLinks) {
  sources_.ShellFolders["Desktop"] = JoinPath(program_, "Desktop");
  settings_.DesktopFolderName = "Notes Folder";
  AddFileShortcut("First", {.Desktop = true});
  AddFileShortcut("Second", {.Desktop = true});

  EXPECT_TRUE(RunPhase());
  const String folder = JoinPath(program_, "Desktop\\Notes Folder");
  const std::string report = Std(run_.FailureReport);
  const std::string folder_line = "Failed to create directory " + Std(folder) + ": ";
  EXPECT_EQ(report.rfind(folder_line, 0), 0u) << report;
  const size_t first =
      report.find(kFailureLeadIn + (" " + Std(JoinPath(folder, "First.LNK")) + "\r\n"));
  const size_t second =
      report.find(kFailureLeadIn + (" " + Std(JoinPath(folder, "Second.LNK")) + "\r\n"));
  EXPECT_NE(first, std::string::npos) << report;
  EXPECT_NE(second, std::string::npos) << report;
  EXPECT_LT(first, second);
  // The folder's removal entries are made once; links that were not made are not listed.
  EXPECT_EQ(Removals(), Std(JoinPath(folder, "Desktop.ini")) + "\r\n~" + Std(folder) + "\r\n");
}

TEST_F(ShortcutPhaseTest, FailedLinkIsReportedAndTheNextIsTriedWhileTheLogNeedsBit20) {
  sources_.ShellFolders["Programs"] = JoinPath(program_, "Programs");
  AddFileShortcut("Notes", {.Desktop = true, .StartMenu = true, .Startup = true});

  EXPECT_TRUE(RunPhase());
  const String failed = JoinPath(program_, "Programs\\Maker\\Notes\\Notes.LNK");
  const std::string report = Std(run_.FailureReport);
  EXPECT_EQ(report.rfind(std::string(kFailureLeadIn) + " " + Std(failed) + "\r\n", 0), 0u)
      << report;
  EXPECT_GT(report.size(), std::string(kFailureLeadIn).size() + failed.Length() + 4u) << report;
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
  EXPECT_TRUE(ReadLink(User("Desktop\\Notes.LNK")).Loaded);
  EXPECT_TRUE(ReadLink(User("Programs\\StartUp\\Notes.LNK")).Loaded);
  EXPECT_EQ(Std(run_.InstallLog), "");
  EXPECT_EQ(Removals(), Std(User("Desktop\\Notes.LNK")) + "\r\n" +
                            Std(User("Programs\\StartUp\\Notes.LNK")) + "\r\n");
}

TEST_F(ShortcutPhaseTest, UninstallerLinksFollowTheListInOrder) {
  run_.ProductFlags = kFlagUninstall | kFlagUninstallerInStartMenu | kFlagUninstallerOnDesktop |
                      kFlagUninstallerInUninstallDir | kFlagLogEveryFile;
  ShortcutSpec& from_settings = settings_.ShortcutSpecs.AddNew();
  from_settings.Target = program_;
  from_settings.Name = "From Settings";
  from_settings.OnDesktop = true;
  AddFileShortcut("From File", {.Desktop = true});

  EXPECT_TRUE(RunPhase());
  // The uninstaller is written after the links: they point at a file that is not there yet.
  const String uninstaller = JoinPath(run_.UninstallDir, "Uninstall.exe");
  const String from_settings_link = User("Desktop\\From Settings.LNK");
  const String from_file_link = User("Desktop\\From File.LNK");
  const String desktop = User("Desktop\\Uninstall Notes.LNK");
  const String start_menu = User("Programs\\Maker\\Notes\\Uninstall Notes.LNK");
  const String in_uninstall_dir = JoinPath(run_.UninstallDir, "Uninstall Notes.LNK");
  struct Expected {
    const String& Link;
    std::string WorkingDir;
  };
  const Expected links[] = {
      {desktop, Std(run_.InstallDir)}, {start_menu, ""}, {in_uninstall_dir, ""}};
  for (const Expected& e : links) {
    const LinkFields link = ReadLink(e.Link);
    EXPECT_TRUE(link.Loaded) << e.Link.c_str();
    EXPECT_EQ(link.Target, Std(uninstaller)) << e.Link.c_str();
    EXPECT_EQ(link.Arguments, "/u:\"Notes\"") << e.Link.c_str();
    EXPECT_EQ(link.WorkingDir, e.WorkingDir) << e.Link.c_str();
    EXPECT_EQ(link.Icon, Std(uninstaller)) << e.Link.c_str();
  }
  EXPECT_EQ(Std(run_.InstallLog),
            "Desktop Shortcut(From Settings) -> " + Std(from_settings_link) + "\r\n" +
                "Desktop Shortcut(From File) -> " + Std(from_file_link) + "\r\n" +
                "Desktop Shortcut(Uninstall Notes) -> " + Std(desktop) + "\r\n" +
                "Uninstaller Shortcut -> " + Std(start_menu) + "\r\n" + "Uninstaller Shortcut -> " +
                Std(in_uninstall_dir) + "\r\n");
  EXPECT_EQ(Removals(), Std(from_settings_link) + "\r\n" + Std(from_file_link) + "\r\n" +
                            Std(desktop) + "\r\n" + Std(start_menu) + "\r\n" +
                            Std(in_uninstall_dir) + "\r\n");
  EXPECT_EQ(Std(run_.FailureReport), "");
}

TEST_F(ShortcutPhaseTest, UninstallerLinksNeedUninstallRegistration) {
  run_.ProductFlags =
      kFlagUninstallerInStartMenu | kFlagUninstallerOnDesktop | kFlagUninstallerInUninstallDir;
  EXPECT_FALSE(RunPhase());
  EXPECT_FALSE(DirectoryExists(scratch_ / "User"));
  EXPECT_FALSE(FileExists(JoinPath(run_.UninstallDir, "Uninstall Notes.LNK")));
  EXPECT_EQ(Removals(), "");

  // Registration alone makes none of them either.
  run_.ProductFlags = kFlagUninstall;
  EXPECT_FALSE(RunPhase());
  EXPECT_FALSE(DirectoryExists(scratch_ / "User"));
  EXPECT_FALSE(FileExists(JoinPath(run_.UninstallDir, "Uninstall Notes.LNK")));
  EXPECT_EQ(Removals(), "");
}

// Runs as both families: the win98 suite includes this test.
TEST_F(ShortcutPhaseTest, StartMenuForAllUsersFollowsTheWindowsFamily) {
  settings_.ShortcutMode = 1;
  run_.ProductFlags = kFlagLogEveryFile;
  AddFileShortcut("Notes", {.StartMenu = true});
  EXPECT_FALSE(RunPhase());
  const String all_users = All("Programs\\Maker\\Notes\\Notes.LNK");
  const String current_user = User("Programs\\Maker\\Notes\\Notes.LNK");
  EXPECT_TRUE(ReadLink(all_users).Loaded);
  EXPECT_EQ(Std(run_.InstallLog), "Start Menu Shortcut(Notes) -> " + Std(all_users) + "\r\n");
  if (IsWindows95Or98()) {
    std::printf("[ NOTE     ] start-menu links of the 9x family\n");
    EXPECT_EQ(ReadLink(current_user).Target, Std(program_));
    EXPECT_EQ(Removals(), Std(all_users) + "\r\n" + Std(current_user) + "\r\n");
  } else {
    EXPECT_FALSE(FileExists(current_user));
    EXPECT_EQ(Removals(), Std(all_users) + "\r\n");
  }

  // One programs folder for both, named in other letter case: one link on either family.
  String same = All("PROGRAMS");
  same.Uppercase();
  sources_.ShellFolders["Programs"] = same;
  file_shortcuts_[0].Name = "Once";
  run_.Removals.Reset();
  EXPECT_FALSE(RunPhase());
  EXPECT_EQ(Removals(), Std(All("Programs\\Maker\\Notes\\Once.LNK")) + "\r\n");
}

}  // namespace
}  // namespace qelu
