#pragma once
// The removal list of Uninstall.DAT carried out: files deleted, class keys deleted, directories
// removed when they are empty, and the product's start-menu folder.
#include "core/containers.h"
#include "core/run_win32.h"
#include "core/string.h"
#include "uninstall/protected_folders_win32.h"

namespace qelu {

// Deletes each listed file and class key in order, with the progress bar from 10 to 90 percent,
// and collects the listed directories. A file that stays is added to failures (kFileStaysLeadIn and
// its path) and to the run's removal list, so that the rewritten Uninstall.DAT keeps it.
void RemoveListedFiles(Run& run, const Vector<String>& removals, Vector<String>& directories,
                       String& failures);

// Longest first, each removed when empty, and its parents after it while they lie inside
// the run's InstallDir, which itself stays. A protected folder is never removed.
void RemoveListedDirectories(const Run& run, Vector<String> directories,
                             const ProtectedFolders& protected_folders);

// The folder start_menu_folder in the per-user programs folder (the all-users one for shortcut
// mode 1), removed when empty, and its parents while they lie inside the programs folder.
void RemoveStartMenuFolder(const String& start_menu_folder, int shortcut_mode,
                           const ProtectedFolders& protected_folders);

}  // namespace qelu
