#pragma once
// The installation-directory dialog: an edit field with the directory and a browse button.
namespace qelu {

// Shows "ChooseDirDlg" with the run's InstallDir; true when the user went forward, and InstallDir
// then holds the edited text. False on Cancel or when the dialog could not be shown: the caller
// ends the run. The caller validates the directory and asks again while it is refused.
bool RunDirectoryDialog();

}  // namespace qelu
