#pragma once
// The installation directory on the DOS-compatible PATH: one line in the boot drive's
// autoexec.bat, added by the installation and taken out by the uninstallation.
#include "core/string.h"

namespace qelu {

// The directory as the PATH line names it (its short form). The uninstaller takes it before it
// removes the directory, when the short form can still be asked for.
String AutoexecPathDirectory(const String& install_dir);

// Adds or removes the PATH line for short_directory; empty when the file was handled, else the
// paragraph that tells the user to change PATH by hand (install_dir named in its long form).
String ModifyAutoexecPath(bool add, const String& install_dir, const String& short_directory);

}  // namespace qelu
