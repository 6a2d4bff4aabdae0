#pragma once
// A scripted user interface for Win32 tests: records every box, dialog and folder browser and
// answers from queues, or really shows a dialog and plays a test's part on it. Install it with
// ScopedScriptedUi so that a failing test cannot leave it in place.
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/seams.h"
#include "core/user_interface_win32.h"

namespace qelu {

// What a test does with a dialog that is really shown: reads and changes its controls, and ends it
// by pressing one of its buttons (SendMessageA with WM_COMMAND), as a user would.
using DialogPlay = std::function<void(HWND dialog)>;
// The result of a played dialog that its play left open.
inline constexpr INT_PTR kDialogLeftOpen = 0x7E57;

struct RecordedBrowse {
  HWND Owner;
  std::string Title;
  std::string Start;  // the callback data: the folder the browser starts from
  UINT Flags;
  bool HasRoot;
  bool HasCallback;
};

namespace scripted_ui_detail {

// A played dialog's own procedure and play; dialogs are modal, so one is played at a time.
inline DLGPROC played_procedure = nullptr;
inline DialogPlay* play = nullptr;
inline constexpr UINT kPlayNow = WM_APP + 0x3E57;

inline INT_PTR CALLBACK PlayedProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kPlayNow) {
    (*play)(dialog);
    // EndDialog hides the dialog; one still shown was left open by the play.
    if (IsWindowVisible(dialog)) EndDialog(dialog, kDialogLeftOpen);
    return TRUE;
  }
  INT_PTR result = played_procedure(dialog, message, wparam, lparam);
  // Posted, so that the play starts from the modal loop with the dialog shown.
  if (message == WM_INITDIALOG) PostMessageA(dialog, kPlayNow, 0, 0);
  return result;
}

}  // namespace scripted_ui_detail

struct RecordedBox {
  HWND Owner;
  std::string Text;
  std::string Caption;
  UINT Flags;
};

class ScriptedUi : public UserInterface {
 public:
  std::vector<RecordedBox> Boxes;
  std::vector<std::string> Dialogs;   // template names, in order
  std::deque<int> Answers;            // box answers in order; IDOK (or IDYES) when exhausted
  std::deque<INT_PTR> DialogResults;  // IDOK when exhausted
  // While plays are queued, each dialog is really shown and the next play runs on it.
  std::deque<DialogPlay> Plays;
  std::vector<RecordedBrowse> Browses;
  std::deque<std::string>
      BrowsedFolders;  // the folders chosen in order; none chosen when exhausted

  int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT flags) override {
    Boxes.push_back({owner, text ? text : "", caption ? caption : "", flags});
    if (!Answers.empty()) {
      int a = Answers.front();
      Answers.pop_front();
      return a;
    }
    UINT buttons = flags & MB_TYPEMASK;
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
  }

  INT_PTR RunDialog(HINSTANCE instance, const char* template_name, HWND owner, DLGPROC procedure,
                    LPARAM parameter) override {
    Dialogs.push_back(IS_INTRESOURCE(template_name) ? std::to_string((UINT_PTR)template_name)
                                                    : std::string(template_name));
    if (!Plays.empty()) {
      DialogPlay play = std::move(Plays.front());
      Plays.pop_front();
      scripted_ui_detail::played_procedure = procedure;
      scripted_ui_detail::play = &play;
      INT_PTR result = DialogBoxParamA(instance, template_name, owner,
                                       scripted_ui_detail::PlayedProcedure, parameter);
      // The code under test ends the process when its dialog cannot be shown: say why first.
      if (result == -1) {
        const DWORD error = GetLastError();
        HWND desktop = GetDesktopWindow();
        fprintf(stderr, "the dialog %s cannot be shown: error %lu (desktop window %p%s)\n",
                Dialogs.back().c_str(), error, static_cast<void*>(desktop),
                IsWindow(desktop) ? "" : ", not a window");
        fflush(stderr);
      }
      return result;
    }
    if (DialogResults.empty()) return IDOK;
    INT_PTR r = DialogResults.front();
    DialogResults.pop_front();
    return r;
  }

  LPITEMIDLIST BrowseForFolder(BROWSEINFOA* info) override {
    Browses.push_back({info->hwndOwner, info->lpszTitle ? info->lpszTitle : "",
                       info->lParam ? reinterpret_cast<const char*>(info->lParam) : "",
                       info->ulFlags, info->pidlRoot != nullptr, info->lpfn != nullptr});
    if (BrowsedFolders.empty()) return nullptr;
    std::string folder = std::move(BrowsedFolders.front());
    BrowsedFolders.pop_front();
    return ILCreateFromPathA(folder.c_str());
  }
};

class ScopedScriptedUi {
 public:
  ScriptedUi Ui;
  ScopedScriptedUi() : in_force_(Seams{.Ui = &Ui}) {}

 private:
  ScopedSeams in_force_;
};

}  // namespace qelu
