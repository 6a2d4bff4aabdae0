/*
 * Carries out the removal list in two passes. RemoveListedFiles deletes files and class keys in
 * order and collects the "~" directories. RemoveListedDirectories then takes the directories
 * longest first, so a child is gone before its parent is tried. RemoveEmptyUpTo does the climbing
 * for both the listed directories and the start-menu folder.
 */
#include "uninstall/removal_list_win32.h"

#include "actions/reboot_operations_win32.h"
#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/registry_win32.h"
#include "core/run_win32.h"
#include "core/string_ids.h"
#include "desktop/directory_variables_win32.h"
#include "ui/progress_dialog_win32.h"
#include "uninstall/removal_scope.h"

namespace qelu {
namespace {

constexpr int kStartMenuLevels = 20;

// Removes directory when empty and then its parents while they are inside boundary.
void RemoveEmptyUpTo(String directory, const String& boundary,
                     const ProtectedFolders& protected_folders, int max_levels = kToEnd) {
  for (int level = 0; level < max_levels; ++level) {
    // A directory that still holds something makes RemoveDirectoryPath fail, and that ends the
    // climb. The boundary itself and any protected folder are never removed.
    if (IsSamePath(directory, boundary) || protected_folders.Contains(directory) ||
        !RemoveDirectoryPath(directory)) {
      return;
    }
    DropTrailingBackslash(directory);
    String parent = DirectoryPart(directory);
    if (!IsInsideDirectory(parent, boundary)) return;
    directory = std::move(parent);
  }
}

// Returns b's length minus a's, which is positive when b is longer. The sort uses it to put longer
// paths first.
int LongerFirst(const String& a, const String& b) { return b.Length() - a.Length(); }

}  // namespace

void RemoveListedFiles(Run& run, const Vector<String>& removals, Vector<String>& directories,
                       String& failures) {
  const int count = removals.Count();
  for (int i = 0; i < count; ++i) {
    const String& line = removals[i];
    if (line.FirstIs('~')) {
      directories.Add(line.Middle(1));
    } else if (line.FirstIs('!')) {
      (void)RegistryKey::DeleteKeyByPath(HKEY_CLASSES_ROOT, line.Middle(1), 0);
    } else if (!line.IsEmpty()) {
      (void)SetProgressPercent(run, 10 + static_cast<int>(80LL * (i + 1) / count));
      (void)ShowProgressLine(run, line);
      // A file that is already gone counts as removed. Only one that exists and cannot be deleted
      // is reported and kept.
      if (FileExists(line) && !RemoveFile(line, 0)) {
        failures += LocalizedText(kFileStaysLeadIn);
        failures += " ";
        failures += line;
        failures += "\r\n";
        run.Removals.Add(line, UninstallEntryKind::File);
      }
    }
  }
}

void RemoveListedDirectories(const Run& run, Vector<String> directories,
                             const ProtectedFolders& protected_folders) {
  directories.Sort(LongerFirst);
  for (const String& directory : directories) {
    (void)ShowProgressLine(run, directory);
    // A directory outside the installation goes alone: its parents are not the product's.
    const String boundary =
        IsInsideDirectory(directory, run.InstallDir) ? run.InstallDir : DirectoryPart(directory);
    RemoveEmptyUpTo(directory, boundary, protected_folders);
  }
}

void RemoveStartMenuFolder(const String& start_menu_folder, int shortcut_mode,
                           const ProtectedFolders& protected_folders) {
  DirectoryVariables& variables = SystemDirectoryVariables();
  const String programs =
      shortcut_mode == 1 ? variables.SMProgramsAllDir() : variables.SMProgramsDir();
  const String folder = JoinPath(programs, start_menu_folder);
  if (!IsInsideDirectory(folder, programs)) return;
  RemoveEmptyUpTo(folder, programs, protected_folders, kStartMenuLevels);
}

}  // namespace qelu
