#pragma once
// For the dialogs' tests: a run whose string table holds, for every id and language, the text
// "<language> <id>" (so a test sees which language and id each text came from), the scripted UI,
// and a user's hands on a dialog that is really shown.
#include <windows.h>

#include <initializer_list>
#include <string>

#include "archive/string_table.h"
#include "core/run_win32.h"
#include "core/scripted_ui_test_support_win32.h"
#include "core/string_ids.h"
#include "ui/dialog_ids.h"
#include "ui/localized_text.h"

namespace qelu {

inline constexpr int kTestStringCount = 80;

class DialogTestRun {
 public:
  explicit DialogTestRun(std::initializer_list<const char*> languages = {"English"})
      : texts_(Table, &Run.ProductName, &windows_dir_) {
    Table.LanguageNames.SetSize(static_cast<int>(languages.size()));
    int language = 0;
    for (const char* name : languages) Table.LanguageNames[language++] = name;
    Table.StringCount = kTestStringCount;
    Table.Texts.SetSize(kTestStringCount * Table.LanguageCount());
    for (int id = 0; id < kTestStringCount; ++id) {
      for (int j = 0; j < Table.LanguageCount(); ++j) SetText(id, j, Expected(id, j).c_str());
    }
    Run.Texts = &texts_;
  }

  // The text that the table holds at first for id in language.
  std::string Expected(int id, int language) const {
    return std::string(Table.LanguageNames[language].c_str()) + " " + std::to_string(id);
  }
  void SetText(int id, int language, const char* text) { *Table.Entry(id, language) = text; }

  StringTable Table;
  qelu::Run Run;
  ScopedScriptedUi Ui;

 private:
  String windows_dir_ = "C:\\WINDOWS";
  StringTableTexts texts_;
  ScopedRun in_force_{Run};
};

inline std::string ItemText(HWND dialog, int control) {
  char text[4096] = "";
  GetDlgItemTextA(dialog, control, text, sizeof text);
  return text;
}

inline std::string Caption(HWND window) {
  char text[1024] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// A click on a button, as the button itself reports it.
inline void Press(HWND dialog, int button) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// The Esc key and the caption's close box: both reach the dialog as IDCANCEL.
inline void PressEscapeAndClose(HWND dialog) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  SendMessageA(dialog, WM_CLOSE, 0, 0);
}

// Typing into an edit field, key by key: the field keeps to its limit and reports every change.
inline void Type(HWND dialog, int edit, const std::string& text) {
  HWND field = GetDlgItem(dialog, edit);
  for (char c : text) SendMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 1);
}

inline bool IsEnabled(HWND dialog, int control) {
  return IsWindowEnabled(GetDlgItem(dialog, control)) != FALSE;
}

}  // namespace qelu
