#include "ui/password_dialog_win32.h"

#include <windows.h>

#include <algorithm>

#include "core/string_ids.h"
#include "ui/dialog_ids.h"
#include "ui/modal_dialog_win32.h"
#include "ui/placement_win32.h"

namespace qelu {
namespace {

// What the edit field takes at least; a longer password must still be typeable in full, or the
// dialog could never be left with OK.
constexpr int kTypedLimit = 64;

bool TypedTextMatches(HWND dialog, const String& password) {
  return DialogItemText(dialog, IDC_PASSWORD_EDIT) == password;
}

INT_PTR CALLBACK PasswordProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lparam);
    const auto* password = reinterpret_cast<const String*>(lparam);
    SetDialogTexts(dialog, {{kDialogCaption, kPasswordCaption},
                            {IDC_LABEL, kPasswordLabel},
                            {IDC_CANCEL_BUTTON, kCancelButtonText}});
    // The same word in every language.
    SetDlgItemTextA(dialog, IDC_FORWARD_BUTTON, "OK");
    EnableWindow(GetDlgItem(dialog, IDC_FORWARD_BUTTON), FALSE);
    SendDlgItemMessageA(dialog, IDC_PASSWORD_EDIT, EM_LIMITTEXT,
                        std::max(kTypedLimit, password->Length()), 0);
    CenterOnScreen(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  // Controls may notify while the dialog is built, before it knows the password.
  const auto* password_in_use =
      reinterpret_cast<const String*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (!password_in_use) return FALSE;
  const String& password = *password_in_use;
  const int control = LOWORD(wparam);
  if (control == IDC_PASSWORD_EDIT && HIWORD(wparam) == EN_CHANGE) {
    EnableWindow(GetDlgItem(dialog, IDC_FORWARD_BUTTON), TypedTextMatches(dialog, password));
  } else if (control == IDC_FORWARD_BUTTON) {
    // A command posted from outside reaches a disabled button, too.
    if (TypedTextMatches(dialog, password)) EndDialog(dialog, 1);
  } else if (control == IDC_CANCEL_BUTTON) {
    EndDialog(dialog, 0);
  }
  return FALSE;
}

}  // namespace

bool RunPasswordDialog(const String& password) {
  if (password.IsEmpty()) return true;
  return RunModalDialog("EnterPassword", PasswordProcedure, reinterpret_cast<LPARAM>(&password)) ==
         1;
}

}  // namespace qelu
