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
  HWND Owner;
  std::string Text;
  std::string Caption;
  UINT Flags;
};

class ScriptedUi : public UserInterface {
 public:
  std::vector<RecordedBox> Boxes;
  std::vector<std::string> Dialogs;  // template names, in order
  std::deque<int> Answers;           // box answers in order; IDOK (or IDYES) when exhausted
  std::deque<INT_PTR> DialogResults;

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

  INT_PTR RunDialog(HINSTANCE, const char* template_name, HWND, DLGPROC, LPARAM) override {
    Dialogs.push_back(IS_INTRESOURCE(template_name) ? std::to_string((UINT_PTR)template_name)
                                                    : std::string(template_name));
    if (DialogResults.empty()) return IDOK;
    INT_PTR r = DialogResults.front();
    DialogResults.pop_front();
    return r;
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
