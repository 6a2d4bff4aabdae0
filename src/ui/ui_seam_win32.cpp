/*
 * Routes message boxes and modal dialogs through a replaceable UserInterface. The default one
 * calls MessageBoxA and DialogBoxParamA directly.
 */
#include "ui/ui_seam_win32.h"

namespace qelu {
namespace {

class WindowsUserInterface : public UserInterface {
 public:
  int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT flags) override {
    return MessageBoxA(owner, text, caption, flags);
  }
  INT_PTR RunDialog(HINSTANCE instance, const char* template_name, HWND owner, DLGPROC procedure,
                    LPARAM parameter) override {
    return DialogBoxParamA(instance, template_name, owner, procedure, parameter);
  }
};

WindowsUserInterface real_ui;
UserInterface* current_ui = &real_ui;

}  // namespace

UserInterface& Ui() { return *current_ui; }

// Null puts the real interface back. The previous interface is returned so a caller can restore
// it.
UserInterface* SetUi(UserInterface* ui) {
  UserInterface* previous = current_ui;
  current_ui = ui ? ui : &real_ui;
  return previous;
}

}  // namespace qelu
