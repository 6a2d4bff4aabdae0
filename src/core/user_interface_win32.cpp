/*
 * Routes message boxes, modal dialogs and folder browsing through one replaceable interface. Ui
 * returns the interface installed in the seams when there is one. Otherwise it returns a
 * file-local object whose methods pass every argument straight to the ANSI Win32 and shell calls.
 */
#include "core/user_interface_win32.h"

#include "core/seams.h"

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
  LPITEMIDLIST BrowseForFolder(BROWSEINFOA* info) override { return SHBrowseForFolderA(info); }
};

// One instance serves the whole process; it holds no state, so every caller of Ui that gets it
// shares it.
WindowsUserInterface real_ui;

}  // namespace

UserInterface& Ui() {
  UserInterface* replacement = CurrentSeams().Ui;
  return replacement ? *replacement : real_ui;
}

}  // namespace qelu
