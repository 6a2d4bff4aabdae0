/*
 * Keeps the run in force in one file-local pointer and builds the shared helpers on it. Each
 * helper reads that pointer at call time and falls back, when no run is installed, to an empty
 * text, a null owner, no pacing or exit code 1. Texts come from the run's TextSource, and boxes go
 * through the Ui seam with BoxOwner as owner. The process ends only through ShutdownAndExit, which
 * tears the windows down and drains the queue before ending OLE and exiting. PaceStep measures its
 * wait from the PaceMark that SetPaceMark records.
 */
#include "core/run_win32.h"

#include "core/file_system_win32.h"
#include "core/string_ids.h"
#include "core/user_interface_win32.h"

namespace qelu {
namespace {

Run* run_in_force = nullptr;

}  // namespace

Run* CurrentRun() { return run_in_force; }

Run* SetCurrentRun(Run* run) {
  Run* previous = run_in_force;
  run_in_force = run;
  return previous;
}

const char* ApplicationName() {
  return run_in_force && run_in_force->ApplicationName ? run_in_force->ApplicationName : "";
}

String LocalizedText(int id) {
  if (!run_in_force || !run_in_force->Texts) return String();
  return run_in_force->Texts->Text(id);
}

String LocalizedText(int id, FillValues values) {
  if (!run_in_force || !run_in_force->Texts) return String();
  return run_in_force->Texts->FilledText(id, values);
}

HWND BoxOwner() {
  if (!run_in_force) return nullptr;
  if (run_in_force->ProgressDialogWindow) return run_in_force->ProgressDialogWindow;
  return run_in_force->MainWindow;
}

void ShutdownAndExit() {
  if (Run* run = run_in_force) {
    // Each handle is cleared before its window is destroyed, so code reached during DestroyWindow
    // that reads the run finds no dead handle.
    if (HWND dialog = run->ProgressDialogWindow) {
      run->ProgressDialogWindow = nullptr;
      DestroyWindow(dialog);
    }
    if (HWND window = run->MainWindow) {
      run->MainWindow = nullptr;
      // Minimized first; the shutdown test sees minimized=1 at the main window's WM_DESTROY.
      ShowWindow(window, SW_MINIMIZE);
      DestroyWindow(window);
    }
  }
  // Drains what the destruction left queued before OLE is ended.
  PumpMessages();
  OleUninitialize();
  // Without a run the exit code is 1, the same as when outcome codes were not asked for.
  const Run* run = run_in_force;
  ExitProcess(run ? ExitCode(run->OutcomeExitCode, run->Outcome) : kExitCodeOfEveryRun);
}

RunOutcome FinishedOutcome(const RunValues& run) {
  return Has(run.ProductFlags, kFlagRestartRequired) ? RunOutcome::kDoneRestartNeeded
                                                     : RunOutcome::kDone;
}

void EndCancelledByUser() {
  // Set before shutting down so that a run that asked for outcome codes exits with kExitCancelled,
  // 1602.
  if (Run* run = run_in_force) run->Outcome = RunOutcome::kCancelled;
  ShutdownAndExit();
}

bool PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
    // Returns right after the first of these is dispatched, leaving later messages queued for the
    // caller; ordinary messages are all drained and give false.
    if (message.message == WM_DESTROY || message.message == WM_CLOSE ||
        message.message == WM_QUIT) {
      return true;
    }
  }
  return false;
}

void SetPaceMark() {
  if (run_in_force) run_in_force->PaceMark = GetTickCount();
}

void PaceStep(unsigned ms) {
  Run* run = run_in_force;
  // Without a run there is no mark to measure from, so nothing waits.
  if (!run || run->AutomaticMode) return;
  // The bound counts rounds, not milliseconds: each round sleeps 50 ms, so the elapsed check below
  // normally ends the loop first, e.g. a mark set 200 ms ago and PaceStep(300) returns after about
  // two sleeps.
  for (unsigned i = 0; i < ms; ++i) {
    if (PumpMessages()) return;
    // A mark "in the future" (the tick count wrapped, or the mark was set oddly) reads as a
    // negative time and ends the wait instead of sleeping for weeks.
    DWORD elapsed = GetTickCount() - run->PaceMark;
    if (elapsed > 2147483647u) elapsed = 0u - elapsed;
    int32_t signed_elapsed = static_cast<int32_t>(elapsed);
    // Widened to 64 bits so that an ms above INT32_MAX still compares without wrapping.
    if (signed_elapsed < 0 || static_cast<int64_t>(signed_elapsed) >= int64_t{ms}) return;
    // Short slices so that messages are pumped between them while the wait goes on.
    Sleep(50);
  }
}

void WaitCursorOn() { SetCursor(LoadCursorA(nullptr, IDC_WAIT)); }
void WaitCursorOff() { SetCursor(nullptr); }

void ShowError(const char* format, FillValues values) { ShowErrorText(FillText(format, values)); }

void ShowErrorText(const String& text) {
  Run* run = run_in_force;
  if (run && run->AutomaticMode && !Has(run->ProductFlags, kFlagErrorsInAutomaticMode)) return;
  if (text.IsBlank()) return;
  String caption = LocalizedText(kErrorCaption);
  // No texts yet, or a table without kErrorCaption, falls back to the fixed English caption.
  if (caption.IsEmpty()) caption = "Error";
  Ui().ShowMessageBox(BoxOwner(), text.c_str(), caption.c_str(), MB_ICONERROR);
}

void AskCancel() {
  // Yes does not come back here, because EndCancelledByUser ends the process.
  if (AskLocalized(LocalizedText(kCancelQuestion), kQuestionCaption, MB_ICONQUESTION | MB_YESNO) ==
      IDYES) {
    EndCancelledByUser();
  }
}

int AskLocalized(const String& text, int caption_id, UINT flags, HWND owner) {
  const String caption = LocalizedText(caption_id);
  return Ui().ShowMessageBox(owner, text.c_str(), caption.c_str(), flags);
}

void AppendFailureReport(String& report, const char* path) {
  // Taken first: looking up the localized text must not change the error it reports.
  String error = LastErrorText();
  // The lead-in and the path are filled in as values, never read as a format, so a path holding %s
  // stays literal.
  AppendFilledText(report, "%s %s\r\n%s\r\n", {LocalizedText(kWriteFailureLeadIn), path, error});
}

void ReportFailure(RunRecords& record, const char* format, FillValues values) {
  AppendFilledText(record.FailureReport, format, values);
}

String LastErrorText() { return SystemErrorText(GetLastError()); }

}  // namespace qelu
