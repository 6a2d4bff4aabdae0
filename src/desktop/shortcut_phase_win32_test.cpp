/*
 * Runs the phase in a scratch directory whose shell folders are faked for the current user and for
 * all users, with OLE up and the run in force. For each placement it checks the saved links, the
 * install log, the removal list and the failure report. It covers folders that cannot be made, the
 * desktop folder with its icon, the uninstaller's links and the all-users start menu on either
 * family.
 */
#include "desktop/shortcut_phase_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/file_test_support_win32.h"
#include "core/windows_version_win32.h"
#include "desktop/shortcut_test_support_win32.h"

// Under Wine every saved link also starts a helper process of Wine's own, which takes seconds under
// emulation: these tests make as few links as what they show needs.
namespace qelu {
namespace {

// The places a file-phase record asks for, and whether its links stay on uninstall.
struct Placement {
  bool Desktop = false;
  bool StartMenu = false;
  bool Startup = false;
  bool Keep = false;
};

class ShortcutPhaseTest : public ::testing::Test {
 protected:
  // The uninstall directory exists from the start because the desktop folder's icon is written
  // there; the program and tool exist so links point at real files.
  void SetUp() override {
    run_.Texts = &texts_;
    run_.InstallDir = scratch_ / "App";
    run_.UninstallDir = scratch_ / "App\\Uninstall";
    ASSERT_TRUE(CreateDirectoryChain(run_.UninstallDir));
    ASSERT_TRUE(WriteRaw(program_, "program"));
    ASSERT_TRUE(WriteRaw(tool_, "tool"));
    // Each shell folder maps under "User" or "All", so an expected path shows which side a link
    // used.
    sources_.ShellFolders = {
        {"Desktop", User("Desktop")},           {"Common Desktop", All("Desktop")},
        {"Programs", User("Programs")},         {"Common Programs", All("Programs")},
        {"Startup", User("Programs\\StartUp")}, {"Common Startup", All("Programs\\StartUp")},
    };
    // ProductStartMenu goes below Programs; the uninstaller's file and key names give the
    // uninstaller links' target and "/u:" argument.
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

  // Members are built top down: OLE, the scratch directory, the paths below it, the run and
  // ScopedRun over it, then folders_ over sources_. Each member relies only on those above it and
  // is destroyed in reverse order.
  ScopedOle ole_;
  ScratchDirectory scratch_;
  const String program_ = scratch_ / "App\\notes.exe";
  const String tool_ = scratch_ / "App\\tool.exe";
  FakeTexts texts_ = ShortcutTexts();
  qelu::Run run_;
  ScopedRun in_force_{run_};
  TestFolders sources_;
  // Tests change sources_.ShellFolders after folders_ is built and expect the change to take
  // effect in the next run.
  DirectoryVariables folders_{sources_};
  ArchiveSettings settings_;
  Vector<ShortcutSpec> file_shortcuts_;
};

TEST_F(ShortcutPhaseTest, EachPlaceHasItsFolderLogLineAndRemovalEntry) {
  struct Link {
    const char* Path;  // below the scratch directory
    const char* Line;  // the log line up to the link's path
  };
  struct Case {
    const char* Name;
    Placement Where;
    uint8_t Mode;
    std::vector<Link> Links;  // in the order they are made
  };
  // Case one uses mode 0, all three places and a name with a subdirectory: current-user folders,
  // each link listed. Case two uses mode 1 and is kept, and its name already ends in ".lnk":
  // all-users folders, no suffix added, nothing listed.
  const Case cases[] = {
      {"Tools\\Notes",
       {.Desktop = true, .StartMenu = true, .Startup = true},
       0,
       {{"User\\Desktop\\Tools\\Notes.LNK", "Desktop Shortcut(Tools\\Notes) -> "},
        {"User\\Programs\\Maker\\Notes\\Tools\\Notes.LNK", "Start Menu Shortcut(Tools\\Notes) -> "},
        {"User\\Programs\\StartUp\\Tools\\Notes.LNK", "Startup Shortcut(Tools\\Notes) -> "}}},
      {"notes.lnk",
       {.Desktop = true, .Startup = true, .Keep = true},
       1,
       {{"All\\Desktop\\notes.lnk", "Desktop Shortcut(notes.lnk) -> "},
        {"All\\Programs\\StartUp\\notes.lnk", "Startup Shortcut(notes.lnk) -> "}}},
  };
  run_.ProductFlags = kFlagLogEveryFile;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The fixture serves both cases, so the shortcut list, removal list and log are cleared for
    // each.
    file_shortcuts_.Clear();
    run_.Removals.Reset();
    run_.InstallLog.Clear();
    settings_.ShortcutMode = c.Mode;
    AddFileShortcut(c.Name, c.Where);

    // The phase's result is whether a desktop link was asked for, so it follows the record's
    // Desktop flag.
    EXPECT_EQ(RunPhase(), c.Where.Desktop);
    std::string log;
    std::string removals;
    for (const Link& expected : c.Links) {
      const String path = scratch_ / expected.Path;
      EXPECT_EQ(ReadLink(path).Target, Std(program_)) << expected.Path;
      log += expected.Line + Std(path) + "\r\n";
      // Kept links are still logged, but only unkept ones are expected on the removal list.
      if (!c.Where.Keep) removals += Std(path) + "\r\n";
    }
    EXPECT_EQ(Std(run_.InstallLog), log);
    EXPECT_EQ(Removals(), removals);
    EXPECT_EQ(Std(run_.FailureReport), "");
  }
}

TEST_F(ShortcutPhaseTest, LinkTakesTheSettledTexts) {
  ASSERT_TRUE(CreateDirectoryChain(scratch_ / "App\\Data"));
  // An empty name and these texts are settled before the link is made. The name becomes "Shortcut
  // to tool.exe". The quoted path after "~" becomes the target and the rest the arguments. The
  // working directory loses its quotes, and the relative icon is read below the uninstall
  // directory.
  ShortcutSpec& shortcut = AddFileShortcut("", {.StartMenu = true});
  shortcut.Arguments = "~\"%InstallDir%\\tool.exe\" /open \"%InstallDir%\\read me.txt\"";
  shortcut.WorkingDir = "\"%InstallDir%\\Data\"";
  shortcut.Icon = "Icons\\notes.ico";

  // Only a start-menu link was asked for, so the result is false.
  EXPECT_FALSE(RunPhase());
  const LinkFields link = ReadLink(User("Programs\\Maker\\Notes\\Shortcut to tool.exe.LNK"));
  EXPECT_EQ(link.Target, Std(tool_));
  EXPECT_EQ(link.Arguments, "/open \"" + Std(scratch_ / "App\\read me.txt") + "\"");
  EXPECT_EQ(link.WorkingDir, Std(scratch_ / "App\\Data"));
  EXPECT_EQ(link.Icon, Std(scratch_ / "App\\Uninstall\\Icons\\notes.ico"));
  EXPECT_EQ(link.IconIndex, 0);
  EXPECT_EQ(link.ShowCommand, SW_SHOWNORMAL);
}

TEST_F(ShortcutPhaseTest, DesktopFolderIsPreparedOnceAndHoldsEveryDesktopLink) {
  settings_.DesktopFolderName = "Notes Folder";
  // The icon holds an embedded zero byte, so the check below shows all nine bytes are written, not
  // a C string.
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
  // The folder gets the system attribute, and Desktop.ini both hidden and system, after the icon
  // is written.
  EXPECT_EQ(FileAttributes(folder) & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM));
  EXPECT_EQ(FileAttributes(ini) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  // Order: Desktop.ini, the folder with its leading "~", the icon, then the links; the folder's
  // entries appear once for two links.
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
  // UninstallDir names a missing directory, so the icon cannot be written. The folder and the link
  // are still made, but without Desktop.ini or the system attribute, and Desktop.ini still goes on
  // the removal list.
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
  // The desktop is placed below a file, so the product's folder cannot be made.
  sources_.ShellFolders["Desktop"] = JoinPath(program_, "Desktop");
  settings_.DesktopFolderName = "Notes Folder";
  AddFileShortcut("First", {.Desktop = true});
  AddFileShortcut("Second", {.Desktop = true});

  // True although both links fail: the request alone decides the result.
  EXPECT_TRUE(RunPhase());
  const String folder = JoinPath(program_, "Desktop\\Notes Folder");
  const std::string report = Std(run_.FailureReport);
  // rfind with position 0 is a starts-with test: the report must open with the directory failure.
  EXPECT_EQ(report.rfind("Failed to create directory " + Std(folder) + ": ", 0), 0u) << report;
  const std::string lead_in = std::string(kLinkFailureLeadIn) + " ";
  const size_t first = report.find(lead_in + Std(JoinPath(folder, "First.LNK")) + "\r\n");
  const size_t second = report.find(lead_in + Std(JoinPath(folder, "Second.LNK")) + "\r\n");
  EXPECT_NE(first, std::string::npos) << report;
  EXPECT_NE(second, std::string::npos) << report;
  EXPECT_LT(first, second);
  // The folder's entries are made once; links that were not made are not listed.
  EXPECT_EQ(Removals(), Std(JoinPath(folder, "Desktop.ini")) + "\r\n~" + Std(folder) + "\r\n");
}

TEST_F(ShortcutPhaseTest, FailedLinkIsReportedAndTheNextIsTriedWhileTheLogNeedsBit20) {
  // Programs is placed below a file, so the start-menu link fails while the startup link after it
  // must still be made.
  sources_.ShellFolders["Programs"] = JoinPath(program_, "Programs");
  AddFileShortcut("Notes", {.StartMenu = true, .Startup = true});

  EXPECT_FALSE(RunPhase());
  const String failed = JoinPath(program_, "Programs\\Maker\\Notes\\Notes.LNK");
  const std::string report = Std(run_.FailureReport);
  const std::string paragraph = std::string(kLinkFailureLeadIn) + " " + Std(failed) + "\r\n";
  EXPECT_EQ(report.rfind(paragraph, 0), 0u) << report;
  // The system's text of the error follows on a line of its own.
  EXPECT_GT(report.size(), paragraph.size() + 2) << report;
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
  const String made = User("Programs\\StartUp\\Notes.LNK");
  EXPECT_TRUE(ReadLink(made).Loaded);
  // The made link is listed but not logged, because kFlagLogEveryFile is not set.
  EXPECT_EQ(Std(run_.InstallLog), "");
  EXPECT_EQ(Removals(), Std(made) + "\r\n");
}

TEST_F(ShortcutPhaseTest, UninstallerLinksFollowTheListInOrder) {
  // Every uninstaller bit together with logging, to see all three uninstaller links after both
  // record lists.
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
    SCOPED_TRACE(e.Link.c_str());
    const LinkFields link = ReadLink(e.Link);
    EXPECT_TRUE(link.Loaded);
    EXPECT_EQ(link.Target, Std(uninstaller));
    EXPECT_EQ(link.Arguments, "/u:\"Notes\"");
    EXPECT_EQ(link.WorkingDir, e.WorkingDir);
    EXPECT_EQ(link.Icon, Std(uninstaller));
  }
  // Order: the settings' records, then the file records, the uninstaller's desktop link, then its
  // start-menu and uninstall-directory links.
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

TEST_F(ShortcutPhaseTest, UninstallerLinksNeedUninstallRegistrationAndTheirOwnBits) {
  // First the uninstaller bits without kFlagUninstall, then kFlagUninstall alone; neither makes a
  // link, and "User" is never created.
  for (const uint64_t flags :
       {kFlagUninstallerInStartMenu | kFlagUninstallerOnDesktop | kFlagUninstallerInUninstallDir,
        kFlagUninstall}) {
    run_.ProductFlags = flags;
    EXPECT_FALSE(RunPhase());
    EXPECT_FALSE(DirectoryExists(scratch_ / "User"));
    EXPECT_FALSE(FileExists(JoinPath(run_.UninstallDir, "Uninstall Notes.LNK")));
    EXPECT_EQ(Removals(), "");
  }
}

// Runs as both families (scripts/win98-tests.sh).
class ShortcutPhaseOnThisSystem : public ShortcutPhaseTest {};

TEST_F(ShortcutPhaseOnThisSystem, StartMenuForAllUsersFollowsTheWindowsFamily) {
  settings_.ShortcutMode = 1;
  run_.ProductFlags = kFlagLogEveryFile;
  AddFileShortcut("Notes", {.StartMenu = true});
  EXPECT_FALSE(RunPhase());
  const String all_users = All("Programs\\Maker\\Notes\\Notes.LNK");
  const String current_user = User("Programs\\Maker\\Notes\\Notes.LNK");
  EXPECT_TRUE(ReadLink(all_users).Loaded);
  EXPECT_EQ(Std(run_.InstallLog), "Start Menu Shortcut(Notes) -> " + Std(all_users) + "\r\n");
  // On the 9x family an all-users start-menu link also gets a current-user copy, and both are
  // listed; on NT only the all-users link is made.
  if (IsWindows95Or98()) {
    std::printf("[ NOTE     ] start-menu links of the 9x family\n");
    EXPECT_EQ(ReadLink(current_user).Target, Std(program_));
    EXPECT_EQ(Removals(), Std(all_users) + "\r\n" + Std(current_user) + "\r\n");
  } else {
    EXPECT_FALSE(FileExists(current_user));
    EXPECT_EQ(Removals(), Std(all_users) + "\r\n");
  }

  // One programs folder for both, named in other letter case: one link on either family.
  String same = All("Programs");
  same.Uppercase();
  sources_.ShellFolders["Programs"] = same;
  // A new name makes the second run save a different file than the first one.
  file_shortcuts_[0].Name = "Once";
  run_.Removals.Reset();
  EXPECT_FALSE(RunPhase());
  EXPECT_EQ(Removals(), Std(All("Programs\\Maker\\Notes\\Once.LNK")) + "\r\n");
}

}  // namespace
}  // namespace qelu
