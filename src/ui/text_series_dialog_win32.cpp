#include "ui/text_series_dialog_win32.h"

#include <windows.h>

#include "core/file_system_win32.h"
#include "core/run_win32.h"
#include "ui/localized_text.h"
#include "ui/modal_dialog_win32.h"
#include "ui/placement_win32.h"

namespace qelu {
namespace {

constexpr int kAcceptButton = 1001;
constexpr int kDeclineButton = 1003;
constexpr int kLabel = 1009;
constexpr int kTextEdit = 1005;

// One series: its template and the string ids of its fixed texts.
struct SeriesKind {
  const char* TemplateName;
  int LeadingTextId;  // the text shown before the archive's own
  int CaptionId;
  int LabelId;
  int AcceptId;
  int DeclineId;
};

constexpr SeriesKind kLicense = {"LicenseDlg", 63, 44, 47, 45, 46};
constexpr SeriesKind kReadme = {"ReadmeDlg", 64, 50, 51, 48, 49};

struct ShownText {
  const SeriesKind* Kind;
  const String* Text;
};

INT_PTR CALLBACK SeriesProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    const auto& shown = *reinterpret_cast<const ShownText*>(lparam);
    const SeriesKind& kind = *shown.Kind;
    SetDlgItemTextA(dialog, kTextEdit, shown.Text->c_str());
    SetDialogTexts(dialog, {{kAcceptButton, kind.AcceptId},
                            {kDeclineButton, kind.DeclineId},
                            {kLabel, kind.LabelId},
                            {kDialogCaption, kind.CaptionId}});
    CenterOnScreen(dialog);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    const int control = LOWORD(wparam);
    if (control == kAcceptButton || control == kDeclineButton) EndDialog(dialog, control);
  }
  return FALSE;
}

void ShowText(const RunValues& run, const SeriesKind& kind, String text) {
  if (text.IsBlank()) return;
  FillProductAndOs(text, &run.ProductName, &WindowsDirectory());
  ShownText shown{&kind, &text};
  if (RunModalDialog(kind.TemplateName, SeriesProcedure, reinterpret_cast<LPARAM>(&shown)) !=
      kAcceptButton) {
    ShutdownAndExit();
  }
}

bool RunSeries(const RunValues& run, const SeriesKind& kind, const Vector<String>& texts) {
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
