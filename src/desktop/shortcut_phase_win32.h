#pragma once
// The shortcut phase of an installation: the links that the archive's settings and the installed
// files ask for, on the desktop or in the product's desktop folder, in its start-menu folder and in
// the startup folder, then the links to the uninstaller. A made link is listed for removal unless
// its record keeps it; a link that cannot be made becomes a paragraph of the failure report, and
// the next one is tried.
#include <cstdint>

#include "archive/archive_settings.h"
#include "core/containers.h"
#include "core/run_win32.h"
#include "desktop/directory_variables.h"

namespace qelu {

// Makes the links of settings.ShortcutSpecs, then those of file_shortcuts (the file phase's), then
// the uninstaller's desktop link, then the uninstaller's links in the start menu and in the
// uninstall directory, each as run.ProductFlags asks. The folders, and the variables in the
// records' texts, come from folders. ShortcutMode 1 puts the links where all users see them.
// Returns whether a record asked for a desktop link: the desktop is then told of its change at the
// end of the installation.
bool RunShortcutPhase(Run& run, const ArchiveSettings& settings,
                      const Vector<ShortcutSpec>& file_shortcuts, DirectoryVariables& folders);
// The same over the system's folders.
bool RunShortcutPhase(Run& run, const ArchiveSettings& settings,
                      const Vector<ShortcutSpec>& file_shortcuts);

}  // namespace qelu
