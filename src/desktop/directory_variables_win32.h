#pragma once
// The 31 directory variables (%InstallDir%, %WinDir%, ...) and the environment step that follows
// them; every path and text the archive carries passes through here before use.
#include "core/string.h"

namespace qelu {

// Replaces every directory variable in text (letter case ignored), then expands environment
// variables; false when the environment step failed (the text then keeps the replaced tokens).
bool ExpandDirectoryVariables(String& text);

}  // namespace qelu
