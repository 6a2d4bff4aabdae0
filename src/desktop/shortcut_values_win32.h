#pragma once
// A shortcut record's texts as its links take them. The archive's texts may name directory
// variables, a working directory may be quoted or missing, the arguments may name another program
// for the link to start, and the name and icon may be left to defaults.
#include "archive/archive_settings.h"
#include "core/string.h"
#include "desktop/directory_variables.h"

namespace qelu {

// In this order: the variables expanded in the arguments and the working directory; the working
// directory trimmed and unquoted, and install_dir when it then names no existing directory; a
// program given as ~"path" at the start of the arguments made the target; the variables expanded in
// the target when the record asks for it; an empty name filled from kDefaultShortcutName with the
// target's file name; the variables expanded in the icon, and a relative icon made absolute against
// uninstall_dir.
void SettleShortcut(ShortcutSpec& shortcut, DirectoryVariables& variables,
                    const String& install_dir, const String& uninstall_dir);

}  // namespace qelu
