/*
 * Runs the installation-directory dialog. RunDirectoryDialog passes the address of the caller's
 * string as the dialog's init parameter, and the procedure keeps it in the dialog's user slot so
 * that every later message reaches it through DirectoryOf. The field is filled from that string,
 * and the string is written back only on the forward button, so Cancel leaves it as it was. Browse
 * starts from the field's current text and replaces that text only when a folder comes back.
 */
#include "ui/directory_dialog_win32.h"

#include <windows.h>

#include "core/string_ids.h"
#include "ui/dialog_ids.h"
#include "ui/folder_browser_win32.h"
#include "ui/modal_dialog_win32.h"
#include "ui/placement_win32.h"

namespace qelu {
namespace {

// Passed to EM_LIMITTEXT, so typing stops at this many characters; the test types 303 and reads
// back 259.
constexpr int kDirectoryLimit = 259;

// The directory shown and, once the user goes forward, the one chosen.
String& DirectoryOf(HWND dialog) {
  // Holds only once WM_INITDIALOG has stored lparam in DWLP_USER; the pointer is the caller's
  // String, which outlives the modal loop.
  return *reinterpret_cast<String*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR CALLBACK DirectoryProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lparam);
    SetDialogTexts(dialog, {{IDC_LABEL, kDirectoryPrompt},
                            {IDC_FORWARD_BUTTON, kForwardButtonText},
                            {IDC_CANCEL_BUTTON, kCancelButtonText},
                            {IDC_BROWSE_BUTTON, kBrowseButtonText},
                            {kDialogCaption, kDirectoryCaption}});
    SendDlgItemMessageA(dialog, IDC_DIRECTORY_EDIT, EM_LIMITTEXT, kDirectoryLimit, 0);
    SetDlgItemTextA(dialog, IDC_DIRECTORY_EDIT, DirectoryOf(dialog).c_str());
    CenterOnScreen(dialog);
    return TRUE;
  }
  // Every other message gets FALSE for default handling; IDCANCEL from Esc or the close box hits
  // no case below, so the dialog stays open.
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case IDC_FORWARD_BUTTON:
      // The only write to the caller's string: the field's text, taken as it stands.
      DirectoryOf(dialog) = DialogItemText(dialog, IDC_DIRECTORY_EDIT);
      EndDialog(dialog, IDOK);
      break;
    case IDC_CANCEL_BUTTON:
      // Any result other than IDOK makes RunDirectoryDialog return false.
      EndDialog(dialog, 0);
      break;
    case IDC_BROWSE_BUTTON: {
      String folder;
      // The browser starts from what is in the field now, not from the original directory.
      if (BrowseForFolder(dialog, DialogItemText(dialog, IDC_DIRECTORY_EDIT), folder)) {
        SetDlgItemTextA(dialog, IDC_DIRECTORY_EDIT, folder.c_str());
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
