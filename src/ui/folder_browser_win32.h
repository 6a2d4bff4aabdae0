#pragma once
// The shell's folder browser over the computer's drives, as the directory dialog's browse button
// shows it.
#include <windows.h>

#include "core/string.h"

namespace qelu {

// Shows the browser owned by owner, titled with kDirectoryPrompt and started at start; true with
// the chosen folder in folder when one was chosen and has a file-system path. Nothing is shown when
// the drives' folder is unavailable.
bool BrowseForFolder(HWND owner, const String& start, String& folder);

}  // namespace qelu
