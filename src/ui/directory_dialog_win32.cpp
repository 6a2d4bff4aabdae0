#include "ui/directory_dialog_win32.h"

#include <windows.h>

#include "core/run_win32.h"
#include "ui/folder_browser_win32.h"
#include "ui/modal_dialog_win32.h"
#include "ui/placement_win32.h"

namespace qelu {
namespace {

constexpr int kLabel = 1009;
constexpr int kDirectoryEdit = 1015;
constexpr int kBrowseButton = 1013;
constexpr int kForwardButton = 1001;
constexpr int kCancelButton = 1003;
constexpr int kDirectoryLimit = 259;

INT_PTR CALLBACK DirectoryProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetDialogTexts(dialog, {{kLabel, 11},
                            {kForwardButton, 48},
                            {kCancelButton, 49},
                            {kBrowseButton, 52},
                            {kDialogCaption, 24}});
    SendDlgItemMessageA(dialog, kDirectoryEdit, EM_LIMITTEXT, kDirectoryLimit, 0);
    SetDlgItemTextA(dialog, kDirectoryEdit, CurrentRun()->InstallDir.c_str());
    CenterOnScreen(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case kForwardButton:
      CurrentRun()->InstallDir = DialogItemText(dialog, kDirectoryEdit);
      EndDialog(dialog, IDOK);
      break;
    case kCancelButton:
      EndDialog(dialog, 0);
      break;
    case kBrowseButton: {
      String folder;
      if (BrowseForFolder(dialog, DialogItemText(dialog, kDirectoryEdit), folder)) {
        SetDlgItemTextA(dialog, kDirectoryEdit, folder.c_str());
      }
      break;
    }
  }
  return FALSE;
}

}  // namespace

bool RunDirectoryDialog() { return RunModalDialog("ChooseDirDlg", DirectoryProcedure, 0) == IDOK; }

}  // namespace qelu
