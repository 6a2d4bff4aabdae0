/*
 * Turns a shortcut record's archive texts into the values its links use. Directory variables are
 * expanded, the working directory and name fall back to defaults, and the icon is anchored to the
 * uninstall directory.
 */
#include "desktop/shortcut_values_win32.h"

#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/run_win32.h"
#include "core/string_ids.h"
#include "desktop/shortcut_text.h"

namespace qelu {
void SettleShortcut(ShortcutSpec& shortcut, DirectoryVariables& variables,
                    const String& install_dir, const String& uninstall_dir) {
  (void)variables.Expand(shortcut.Arguments);
  (void)variables.Expand(shortcut.WorkingDir);
  shortcut.WorkingDir.TrimUnquoteTrim();
  // The test comes after trimming, so a quoted blank, a missing path or a path to a file all fall
  // back to install_dir.
  if (shortcut.WorkingDir.IsEmpty() || !DirectoryExists(shortcut.WorkingDir)) {
    shortcut.WorkingDir = install_dir;
  }
  (void)TakeTargetFromArguments(shortcut.Arguments, shortcut.Target);
  // The arguments were expanded first, so a target taken from ~"%InstallDir%..." is already
  // expanded even when ExpandTarget is off.
  if (shortcut.ExpandTarget) (void)variables.Expand(shortcut.Target);
  if (shortcut.Name.IsEmpty()) {
    shortcut.Name = LocalizedText(kDefaultShortcutName, {FileNamePart(shortcut.Target)});
  }
  // Like every path from the archive, an icon may name a directory variable.
  (void)variables.Expand(shortcut.Icon);
  (void)MakeAbsolute(shortcut.Icon, uninstall_dir);
}

}  // namespace qelu
