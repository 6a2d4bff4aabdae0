#include "ui/progress_dialog_win32.h"

// clang-format off: commctrl.h needs windows.h first
#include <commctrl.h>
#include <windows.h>
// clang-format on

#include "core/run_win32.h"
#include "core/string_ids.h"
#include "ui/dialog_ids.h"
#include "ui/placement_win32.h"

namespace qelu {
namespace {

// The bar is a child without an id of its own; the dialog procedure is the only place that knows
// it, and there is one progress dialog per process.
HWND progress_bar = nullptr;

bool CancelAllowed(const Run& run) {
  return !run.UninstallMode && !Has(run.ProductFlags, kFlagNoCancel);
}

void CreateBar(HWND dialog, HINSTANCE instance) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  if (!GetWindowPlacement(GetDlgItem(dialog, IDC_BAR_FRAME), &placement)) return;
  const RECT& frame = placement.rcNormalPosition;
  // One pixel to spare on the left and top, two on the right and bottom, so no frame line shows.
  progress_bar = CreateWindowExA(0, PROGRESS_CLASSA, nullptr, WS_CHILD | WS_VISIBLE, frame.left - 1,
                                 frame.top - 1, frame.right - frame.left + 3,
                                 frame.bottom - frame.top + 3, dialog, nullptr, instance, nullptr);
}

INT_PTR CALLBACK ProgressProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  Run& run = *CurrentRun();
  if (message == WM_INITDIALOG) {
    PlaceOnScreen(dialog, static_cast<uint32_t>(lparam));
    CreateBar(dialog, run.Instance);
    // Set before the dialog shows itself, so that it never stands without its caption.
    SetWindowTextA(
        dialog,
        LocalizedText(run.UninstallMode ? kUninstallingCaption : kInstallingCaption).c_str());
    SetDlgItemTextA(
        dialog, IDC_LABEL,
        LocalizedText(run.UninstallMode ? kUninstallingLabel : kInstallingLabel).c_str());
    SetDlgItemTextA(dialog, IDC_CANCEL_BUTTON, LocalizedText(kCancelButtonText).c_str());
    EnableWindow(GetDlgItem(dialog, IDC_CANCEL_BUTTON), CancelAllowed(run));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wparam) == IDC_CANCEL_BUTTON && lparam != 0 &&
      CancelAllowed(run)) {
    AskCancel();
  }
  return FALSE;
}

}  // namespace

void OpenProgressDialog(Run& run, uint32_t position) {
  // The bar's window class exists only once comctl32 was asked for it; nothing else of it is
  // imported, so without this call the library may not even be loaded.
  InitCommonControls();
  HWND dialog = CreateDialogParamA(run.Instance, "ProgressDlg", run.MainWindow, ProgressProcedure,
                                   static_cast<LPARAM>(position));
  if (!dialog) return;
  run.ProgressDialogWindow = dialog;
  PumpMessages();
}

void CloseProgressDialog(Run& run) {
  if (HWND dialog = run.ProgressDialogWindow) {
    run.ProgressDialogWindow = nullptr;
    progress_bar = nullptr;
    DestroyWindow(dialog);
  }
}

bool ShowProgressLine(const Run& run, const String& text) {
  if (HWND dialog = run.ProgressDialogWindow) {
    SetDlgItemTextA(dialog, IDC_PROGRESS_LINE, text.c_str());
    UpdateWindow(dialog);
  }
  return PumpMessages();
}

void SetProgressText(const Run& run, int id) {
  SetPaceMark();
  ShowProgressLine(run, LocalizedText(id));
}

void SetProgressStep(const Run& run, int id, int percent) {
  SetProgressText(run, id);
  SetProgressPercent(run, percent);
}

bool SetProgressPercent(const Run& run, int percent) {
  if (run.ProgressDialogWindow && progress_bar) {
    PostMessageA(progress_bar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  }
  return PumpMessages();
}

}  // namespace qelu
