/*
 * Shows the license or readme series one modal dialog at a time, starting with the series' leading
 * localized text. RunSeries walks the texts, and ShowText skips blank ones and fills the
 * placeholders. ShowText then hands a ShownText to SeriesProcedure through the dialog parameter.
 * Any dialog result other than the forward button ends the run.
 */
#include "ui/text_series_dialog_win32.h"

#include <windows.h>

#include "core/file_system_win32.h"
#include "core/run_win32.h"
#include "core/string_ids.h"
#include "ui/dialog_ids.h"
#include "ui/localized_text.h"
#include "ui/modal_dialog_win32.h"
#include "ui/placement_win32.h"

namespace qelu {
namespace {

// One series: its template and the string ids of its fixed texts.
struct SeriesKind {
  const char* TemplateName;
  int LeadingTextId;  // the text shown before the archive's own
  int CaptionId;
  int LabelId;
  int AcceptId;
  int DeclineId;
};

constexpr SeriesKind kLicense = {"LicenseDlg",  kLicenseLeadingText, kLicenseCaption,
                                 kLicenseLabel, kAcceptButtonText,   kDeclineButtonText};
constexpr SeriesKind kReadme = {"ReadmeDlg",  kReadmeLeadingText, kReadmeCaption,
                                kReadmeLabel, kForwardButtonText, kCancelButtonText};

// Points at ShowText's locals. It stays valid only while the modal dialog runs, which covers every
// use SeriesProcedure makes of it.
struct ShownText {
  const SeriesKind* Kind;
  const String* Text;
};

INT_PTR CALLBACK SeriesProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    const auto& shown = *reinterpret_cast<const ShownText*>(lparam);
    const SeriesKind& kind = *shown.Kind;
    SetDlgItemTextA(dialog, IDC_TEXT_EDIT, shown.Text->c_str());
    SetDialogTexts(dialog, {{IDC_FORWARD_BUTTON, kind.AcceptId},
                            {IDC_CANCEL_BUTTON, kind.DeclineId},
                            {IDC_LABEL, kind.LabelId},
                            {kDialogCaption, kind.CaptionId}});
    CenterOnScreen(dialog);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    const int control = LOWORD(wparam);
    // The button's id becomes the dialog result that ShowText compares. Other commands leave the
    // dialog open.
    if (control == IDC_FORWARD_BUTTON || control == IDC_CANCEL_BUTTON) EndDialog(dialog, control);
  }
  return FALSE;
}

// text is taken by value because FillProductAndOs rewrites it in place.
void ShowText(const RunValues& run, const SeriesKind& kind, String text) {
  if (text.IsBlank()) return;
  FillProductAndOs(text, &run.ProductName, &WindowsDirectory());
  ShownText shown{&kind, &text};
  // A dialog that fails returns something other than the forward button too, so it also ends the
  // run.
  if (RunModalDialog(kind.TemplateName, SeriesProcedure, reinterpret_cast<LPARAM>(&shown)) !=
      IDC_FORWARD_BUTTON) {
    EndCancelledByUser();
  }
}

bool RunSeries(const RunValues& run, const SeriesKind& kind, const Vector<String>& texts) {
  // Automatic mode accepts every text without showing any.
  if (run.AutomaticMode) return true;
  ShowText(run, kind, LocalizedText(kind.LeadingTextId));
  for (int i = 0; i < static_cast<int>(texts.Count()); ++i) ShowText(run, kind, texts[i]);
  return true;
}

}  // namespace

bool RunLicenseSeries(const RunValues& run, const Vector<String>& license_texts) {
  return RunSeries(run, kLicense, license_texts);
}

bool RunReadmeSeries(const RunValues& run, const Vector<String>& readme_texts) {
  return RunSeries(run, kReadme, readme_texts);
}

}  // namespace qelu
