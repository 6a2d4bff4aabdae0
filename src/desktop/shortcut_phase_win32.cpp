/*
 * Runs the shortcut phase through one ShortcutPhase object that lives for a single call of
 * RunShortcutPhase. Each record is settled against the directory variables, then linked on the
 * desktop or in the product's desktop folder, in the start menu and in the startup folder, in that
 * order. Every attempt ends in Record, which sends failures to the failure report and made links
 * to the install log and the removal list. The desktop folder is prepared once, at the first
 * desktop link that needs it. The uninstaller's links come last, built from the settings' file and
 * key names.
 */
#include "desktop/shortcut_phase_win32.h"

#include "archive/uninstaller_command.h"
#include "core/path.h"
#include "core/string_ids.h"
#include "desktop/desktop_folder_win32.h"
#include "desktop/directory_variables_win32.h"
#include "desktop/shell_link_win32.h"
#include "desktop/shortcut_places_win32.h"
#include "desktop/shortcut_values_win32.h"

namespace qelu {
namespace {

// Holds what outlives one record: whether any desktop link was asked for, and the desktop folder
// once prepared.
class ShortcutPhase {
 public:
  ShortcutPhase(Run& run, const ArchiveSettings& settings, DirectoryVariables& folders)
      : run_(run), settings_(settings), folders_(folders), all_users_(settings.ShortcutMode == 1) {}

  // By value: the phase settles the record's texts on its own copy.
  void MakeLinks(ShortcutSpec shortcut);
  // The uninstaller's links after the list: in the product's start-menu folder and in the
  // uninstall directory, as ProductFlags asks.
  void MakeUninstallerLinks(const LinkTarget& uninstaller);
  bool DesktopRequested() const { return desktop_requested_; }

 private:
  void MakeDesktopLink(const ShortcutSpec& shortcut, const LinkTarget& link);
  const String& DesktopFolder();
  // A made link: its log line (only with kFlagLogEveryFile) and, when listed, its files for
  // removal. A failed one: its paragraph in the failure report, with the thread's last error.
  void Record(bool made, const String& line, const String& path, const String& second_path,
              bool listed);

  Run& run_;
  const ArchiveSettings& settings_;
  DirectoryVariables& folders_;
  const bool all_users_;
  bool desktop_requested_ = false;
  bool desktop_folder_prepared_ = false;
  String desktop_folder_;
};

void ShortcutPhase::MakeLinks(ShortcutSpec shortcut) {
  SettleShortcut(shortcut, folders_, run_.InstallDir, run_.UninstallDir);
  const LinkTarget link{shortcut.Target, shortcut.Arguments, shortcut.WorkingDir, shortcut.Icon};
  // A KeepOnUninstall record is still made and logged, but never put on the removal list.
  const bool listed = !shortcut.KeepOnUninstall;
  const char* name = shortcut.Name.c_str();
  // Desktop, then start menu, then startup: this fixes the order of log lines and removal entries,
  // which the tests compare whole.
  if (shortcut.OnDesktop) MakeDesktopLink(shortcut, link);
  if (shortcut.InStartMenu) {
    StartMenuLinks links;
    // On success links.First names the saved file, and links.Second may name a second copy that
    // Record lists after it. The tests see a second copy on the 9x family for all-users links.
    const bool made = CreateStartMenuLink(
        folders_, JoinPath(settings_.ProductStartMenu, shortcut.Name), link, all_users_, links);
    Record(made, String::Formatted("Start Menu Shortcut(%s) -> %s\r\n", name, links.First.c_str()),
           links.First, links.Second, listed);
  }
  if (shortcut.InStartup) {
    String path =
        JoinPath(all_users_ ? folders_.StartupAllDir() : folders_.StartupDir(), shortcut.Name);
    const bool made = CreateShellLink(path, link);
    Record(made, String::Formatted("Startup Shortcut(%s) -> %s\r\n", name, path.c_str()), path,
           String(), listed);
  }
}

void ShortcutPhase::MakeDesktopLink(const ShortcutSpec& shortcut, const LinkTarget& link) {
  // Set before any attempt, so the phase reports a desktop request even when the link itself
  // fails.
  desktop_requested_ = true;
  const char* name = shortcut.Name.c_str();
  const bool listed = !shortcut.KeepOnUninstall;
  String path;
  // An empty DesktopFolderName puts the link straight on the desktop; otherwise it goes into the
  // product's own folder there.
  if (settings_.DesktopFolderName.IsEmpty()) {
    const bool made = CreateDesktopLink(folders_, shortcut.Name, link, all_users_, path);
    Record(made, String::Formatted("Desktop Shortcut(%s) -> %s\r\n", name, path.c_str()), path,
           String(), listed);
  } else {
    path = JoinPath(DesktopFolder(), shortcut.Name);
    const bool made = CreateShellLink(path, link);
    Record(made, String::Formatted("Desktop Folder Shortcut(%s) -> %s\r\n", name, path.c_str()),
           path, String(), listed);
  }
}

const String& ShortcutPhase::DesktopFolder() {
  if (!desktop_folder_prepared_) {
    // The flag is set before preparing, so a folder that cannot be made is tried once only. Later
    // desktop links get the same path and fail, each with its own report paragraph.
    desktop_folder_prepared_ = true;
    desktop_folder_ = PrepareDesktopFolder(folders_, settings_.DesktopFolderName, all_users_,
                                           settings_.DesktopFolderIcon, run_.UninstallDir, run_);
  }
  return desktop_folder_;
}

void ShortcutPhase::MakeUninstallerLinks(const LinkTarget& uninstaller) {
  const String name = LocalizedText(kUninstallerShortcutName);
  if (Has(run_.ProductFlags, kFlagUninstallerInStartMenu)) {
    StartMenuLinks links;
    const bool made = CreateStartMenuLink(folders_, JoinPath(settings_.ProductStartMenu, name),
                                          uninstaller, all_users_, links);
    // Uninstaller links are always listed for removal; no record setting can keep them.
    Record(made, String::Formatted("Uninstaller Shortcut -> %s\r\n", links.First.c_str()),
           links.First, links.Second, true);
  }
  if (Has(run_.ProductFlags, kFlagUninstallerInUninstallDir)) {
    String path = JoinPath(run_.UninstallDir, name);
    const bool made = CreateShellLink(path, uninstaller);
    Record(made, String::Formatted("Uninstaller Shortcut -> %s\r\n", path.c_str()), path, String(),
           true);
  }
}

void ShortcutPhase::Record(bool made, const String& line, const String& path,
                           const String& second_path, bool listed) {
  if (!made) {
    // Record must follow the failed call directly: AppendFailureReport takes the thread's last
    // error as the reason, and any system call in between could change it.
    AppendFailureReport(run_.FailureReport, path.c_str());
    return;
  }
  // The log needs kFlagLogEveryFile; the removal list does not depend on it.
  if (Has(run_.ProductFlags, kFlagLogEveryFile)) run_.InstallLog.Append(line);
  if (!listed) return;
  run_.Removals.Add(path, UninstallEntryKind::File);
  if (!second_path.IsEmpty()) run_.Removals.Add(second_path, UninstallEntryKind::File);
}

}  // namespace

bool RunShortcutPhase(Run& run, const ArchiveSettings& settings,
                      const Vector<ShortcutSpec>& file_shortcuts, DirectoryVariables& folders) {
  ShortcutPhase phase(run, settings, folders);
  for (int i = 0; i < settings.ShortcutSpecs.Count(); ++i) {
    phase.MakeLinks(settings.ShortcutSpecs[i]);
  }
  for (int i = 0; i < file_shortcuts.Count(); ++i) phase.MakeLinks(file_shortcuts[i]);
  // Without kFlagUninstall, no uninstaller link is made, even when the uninstaller bits are set.
  if (!Has(run.ProductFlags, kFlagUninstall)) return phase.DesktopRequested();

  // No working directory and an empty icon, so each link shows the uninstaller's own icon.
  const LinkTarget uninstaller{JoinPath(run.UninstallDir, settings.UninstallerFileName),
                               UninstallCommandArguments(settings.UninstallKeyName), String(),
                               String()};
  if (Has(run.ProductFlags, kFlagUninstallerOnDesktop)) {
    // The desktop uninstaller link goes through MakeLinks like any record, so it is settled and
    // follows DesktopFolderName. The tests see the install directory as its working directory,
    // unlike the other two uninstaller links.
    ShortcutSpec shortcut;
    shortcut.OnDesktop = true;
    shortcut.Target = uninstaller.Target;
    shortcut.Arguments = uninstaller.Arguments;
    shortcut.Name = LocalizedText(kUninstallerShortcutName);
    phase.MakeLinks(shortcut);
  }
  phase.MakeUninstallerLinks(uninstaller);
  return phase.DesktopRequested();
}

bool RunShortcutPhase(Run& run, const ArchiveSettings& settings,
                      const Vector<ShortcutSpec>& file_shortcuts) {
  return RunShortcutPhase(run, settings, file_shortcuts, SystemDirectoryVariables());
}

}  // namespace qelu
