/*
 * Shows the language dialog and applies the choice to the string table while it is made.
 * RunLanguageDialog passes a LanguageChoice as the dialog's init parameter; LanguageProcedure
 * keeps it in DWLP_USER, fills the list from the table's language names, preselects one, and on
 * each selection change sets CurrentLanguage and refreshes the button texts and title, so they
 * follow the selection at once. ChooseLanguage decides whether the dialog is shown at all and
 * always sets the final title afterwards.
 */
#include "ui/language_dialog_win32.h"

#include <windows.h>

#include <algorithm>

#include "core/run_win32.h"
#include "core/string_ids.h"
#include "ui/dialog_ids.h"
#include "ui/modal_dialog_win32.h"
#include "ui/placement_win32.h"

namespace qelu {
namespace {

// Lives on RunLanguageDialog's stack for the whole modal run; none of its pointers are owned.
struct LanguageChoice {
  StringTable* Table;
  const String* UserLanguage;
  TitleSink Title;
};

void SetTitle(TitleSink title) {
  if (title) title(LocalizedText(kProductTitle));
}

// So that the background window paints the new title.
void RepaintBackground(const Run& run) {
  if (HWND window = run.MainWindow) InvalidateRect(window, nullptr, TRUE);
}

void RefreshTexts(HWND dialog, const LanguageChoice& choice) {
  const Run& run = *CurrentRun();
  // With kFlagKeepTitleWhileChoosing the title is left alone while the dialog is up;
  // ChooseLanguage still sets it after the dialog ends.
  if (!Has(run.ProductFlags, kFlagKeepTitleWhileChoosing)) SetTitle(choice.Title);
  // The caption keeps the template's own text: it must be readable before a language is chosen.
  SetDialogTexts(
      dialog, {{IDC_FORWARD_BUTTON, kForwardButtonText}, {IDC_CANCEL_BUTTON, kCancelButtonText}});
  RepaintBackground(run);
}

// LB_ERR (-1) when no entry is selected.
int SelectedEntry(HWND dialog) {
  return static_cast<int>(SendDlgItemMessageA(dialog, IDC_LANGUAGE_LIST, LB_GETCURSEL, 0, 0));
}

// Example: "portugues" against "Portugues (Brasil)", "English", "Portugues" picks entry 0, not the
// exact match at 2. A wParam of -1 searches the whole list from its start.
void Preselect(HWND dialog, const String& user_language) {
  // LB_SELECTSTRING takes the first entry that begins with the text, letter case ignored.
  for (const char* prefix : {user_language.c_str(), "English"}) {
    if (SendDlgItemMessageA(dialog, IDC_LANGUAGE_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(prefix)) != LB_ERR) {
      return;
    }
  }
  SendDlgItemMessageA(dialog, IDC_LANGUAGE_LIST, LB_SETCURSEL, 0, 0);
}

INT_PTR CALLBACK LanguageProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    // Stored first; a command arriving before this finds no pointer and is ignored below.
    SetWindowLongPtrA(dialog, DWLP_USER, lparam);
    const auto& choice = *reinterpret_cast<const LanguageChoice*>(lparam);
    const Vector<String>& names = choice.Table->LanguageNames;
    for (int i = 0; i < static_cast<int>(names.Count()); ++i) {
      SendDlgItemMessageA(dialog, IDC_LANGUAGE_LIST, LB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(names[i].c_str()));
    }
    Preselect(dialog, *choice.UserLanguage);
    // Set before RefreshTexts so the texts and title shown first are those of the preselected
    // language.
    choice.Table->CurrentLanguage = SelectedEntry(dialog);
    RefreshTexts(dialog, choice);
    CenterOnScreen(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const auto* choice =
      reinterpret_cast<const LanguageChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (!choice) return FALSE;
  StringTable& table = *choice->Table;
  switch (LOWORD(wparam)) {
    case IDC_LANGUAGE_LIST:
      if (HIWORD(wparam) == LBN_SELCHANGE) {
        table.CurrentLanguage = SelectedEntry(dialog);
        // Texts are refreshed only for an index within the table's languages.
        if (table.CurrentLanguage >= 0 && table.CurrentLanguage < table.LanguageCount()) {
          RefreshTexts(dialog, *choice);
        }
      } else if (HIWORD(wparam) == LBN_DBLCLK) {
        // A double click is handled as a press of the forward button, so both end through the same
        // clamp and EndDialog.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_FORWARD_BUTTON, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_FORWARD_BUTTON)));
      }
      break;
    case IDC_FORWARD_BUTTON:
      // No selection (-1) becomes the first language.
      table.CurrentLanguage = std::clamp(SelectedEntry(dialog), 0, table.LanguageCount() - 1);
      EndDialog(dialog, IDC_FORWARD_BUTTON);
      break;
    case IDC_CANCEL_BUTTON:
      EndDialog(dialog, IDC_CANCEL_BUTTON);
      break;
  }
  // Only the two buttons end the dialog; a command with any other id, such as the one Escape
  // sends, falls through and the dialog stays.
  return FALSE;
}

String UserLanguageWord() {
  char name[256] = "";
  // 255 leaves room in the 256-byte buffer; on failure the word is empty.
  if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLANGUAGE, name, 255)) name[0] = 0;
  return LanguageWord(name);
}

}  // namespace

// "Norwegian Bokmal (Norway)" is cut at "(" to "Norwegian Bokmal " and then at the first blank to
// "Norwegian"; "Chinese(Taiwan)" becomes "Chinese" at the first cut.
String LanguageWord(const char* locale_language) {
  String word(locale_language);
  int cut = word.FindChar('(');
  if (cut >= 0) word.Truncate(cut);
  cut = word.FindChar(' ');
  if (cut >= 0) word.Truncate(cut);
  return word;
}

bool RunLanguageDialog(StringTable& table, const String& user_language, TitleSink title) {
  LanguageChoice choice{&table, &user_language, title};
  // A dialog that could not be shown returns something other than IDC_FORWARD_BUTTON and so counts
  // as cancelled.
  return RunModalDialog("LanguageDlg", LanguageProcedure, reinterpret_cast<LPARAM>(&choice)) ==
         IDC_FORWARD_BUTTON;
}

bool ChooseLanguage(const Run& run, StringTable& table, TitleSink title) {
  if (table.LanguageCount() > 1 && !run.AutomaticMode) {
    // EndCancelledByUser ends the run, as the death test shows with exit code 1.
    if (!RunLanguageDialog(table, UserLanguageWord(), title)) EndCancelledByUser();
  }
  // Set whether or not the dialog was shown, from the table's current language.
  SetTitle(title);
  RepaintBackground(run);
  return true;
}

}  // namespace qelu
