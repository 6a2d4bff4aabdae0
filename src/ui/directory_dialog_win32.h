#pragma once
// The installation-directory dialog: an edit field with the directory and a browse button.
#include "core/string.h"

namespace qelu {

// Shows "ChooseDirDlg" with directory; true when the user went forward, and directory then holds
// the edited text. False on Cancel or when the dialog could not be shown (directory is then as it
// was): the caller ends the run. The caller validates the directory and asks again while it is
// refused.
bool RunDirectoryDialog(String& directory);

}  // namespace qelu
