#pragma once
// The 31 directory variables (%InstallDir%, %WinDir%, ...) over this system and the run in force,
// and the environment step that follows them; every path and text the archive carries passes
// through here before use.
#include "core/string.h"
#include "desktop/directory_variables.h"

namespace qelu {

// The variables of this process: the registry, the shell, the installer's own file and the
// directories of the run in force. Shortcuts and PATH call the lookups directly.
DirectoryVariables& SystemDirectoryVariables();

// Replaces every directory variable in text (letter case ignored), then expands environment
// variables; false when the environment step failed (the text then keeps the replaced tokens).
bool ExpandDirectoryVariables(String& text);

}  // namespace qelu
