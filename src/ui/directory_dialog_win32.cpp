#include "ui/directory_dialog_win32.h"

#include <windows.h>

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

// The directory shown and, once the user goes forward, the one chosen.
String& DirectoryOf(HWND dialog) {
  return *reinterpret_cast<String*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR CALLBACK DirectoryProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lparam);
    SetDialogTexts(dialog, {{kLabel, 11},
                            {kForwardButton, 48},
                            {kCancelButton, 49},
                            {kBrowseButton, 52},
                            {kDialogCaption, 24}});
    SendDlgItemMessageA(dialog, kDirectoryEdit, EM_LIMITTEXT, kDirectoryLimit, 0);
    SetDlgItemTextA(dialog, kDirectoryEdit, DirectoryOf(dialog).c_str());
    CenterOnScreen(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case kForwardButton:
      DirectoryOf(dialog) = DialogItemText(dialog, kDirectoryEdit);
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

bool RunDirectoryDialog(String& directory) {
  return RunModalDialog("ChooseDirDlg", DirectoryProcedure, reinterpret_cast<LPARAM>(&directory)) ==
         IDOK;
}

}  // namespace qelu
