#pragma once
// Every message box and modal dialog of the system goes through this seam. The real implementation
// calls MessageBoxA, DialogBoxParamA and SHBrowseForFolderA; Win32 tests install a scripted one
// through the seams (core/scripted_ui_test_support_win32.h) so that every question, refusal and
// error text is testable without a screen.
// clang-format off: the shell header after windows.h
#include <windows.h>
#include <shlobj.h>
// clang-format on

namespace qelu {

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // As MessageBoxA: returns IDOK, IDYES, IDNO, ...
  virtual int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT flags) = 0;
  // As DialogBoxParamA with a template from the module's resources.
  virtual INT_PTR RunDialog(HINSTANCE instance, const char* template_name, HWND owner,
                            DLGPROC procedure, LPARAM parameter) = 0;
  // As SHBrowseForFolderA: the chosen folder's item list, to be freed through the shell allocator,
  // or null when none was chosen.
  virtual LPITEMIDLIST BrowseForFolder(BROWSEINFOA* info) = 0;
};

// The interface in force: the seams' one, else the real one.
UserInterface& Ui();

}  // namespace qelu
