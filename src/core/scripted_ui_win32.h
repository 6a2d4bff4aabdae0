#pragma once
// A scripted user interface for Win32 tests: records every box and answers from a queue. Install it
// with ScopedScriptedUi so that a failing test cannot leave it in place.
#include <deque>
#include <string>
#include <vector>

#include "core/seams.h"
#include "core/user_interface_win32.h"

namespace qelu {

struct RecordedBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT flags;
};

class ScriptedUi : public UserInterface {
 public:
  std::vector<RecordedBox> boxes;
  std::vector<std::string> dialogs;  // template names, in order
  std::deque<int> answers;           // box answers in order; IDOK (or IDYES) when exhausted
  std::deque<INT_PTR> dialog_results;

  int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT flags) override {
    boxes.push_back({owner, text ? text : "", caption ? caption : "", flags});
    if (!answers.empty()) {
      int a = answers.front();
      answers.pop_front();
      return a;
    }
    UINT buttons = flags & MB_TYPEMASK;
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
  }

  INT_PTR RunDialog(HINSTANCE, const char* template_name, HWND, DLGPROC, LPARAM) override {
    dialogs.push_back(IS_INTRESOURCE(template_name) ? std::to_string((UINT_PTR)template_name)
                                                    : std::string(template_name));
    if (dialog_results.empty()) return IDOK;
    INT_PTR r = dialog_results.front();
    dialog_results.pop_front();
    return r;
  }
};

class ScopedScriptedUi {
 public:
  ScriptedUi ui;
  ScopedScriptedUi() : in_force_(Seams{.Ui = &ui}) {}

 private:
  ScopedSeams in_force_;
};

}  // namespace qelu
