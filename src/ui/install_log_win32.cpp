/*
 * Closes an installation in a fixed order: FinishInstallLog first gives the summary (the finished
 * message, or the question whether to view the log), then appends InstallLogBlock to Install.LOG
 * in the uninstall directory, and only then opens the log if the user said yes. Opening goes
 * through the ShowDocument seam when one is set, else through OpenInstallLog, which tries the
 * shell and then Notepad.
 */
#include "ui/install_log_win32.h"

#include <windows.h>

#include "archive/archive_settings.h"
#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/process_win32.h"
#include "core/run_win32.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "ui/install_log_text.h"

namespace qelu {
namespace {

void ShowLogToUser(const String& log_path) {
  // A set ShowDocument seam takes the place of starting any viewer; the tests record paths through
  // it.
  if (auto show = CurrentSeams().ShowDocument) {
    show(log_path.c_str());
  } else {
    OpenInstallLog(log_path, WindowsDirectory());
  }
}

}  // namespace

String InstallLogPath(const RunValues& run) { return JoinPath(run.UninstallDir, kInstallLogName); }

void FinishInstallLog(const Run& run, const String& display_version, bool replaced_previous,
                      bool give_summary, String& failure_report) {
  const String log_path = InstallLogPath(run);
  // Taken before the summary, because appending the finished caption makes the report non-empty
  // and would otherwise count as a failure.
  const bool nothing_failed = failure_report.IsEmpty();
  bool open_log = false;
  if (give_summary) {
    if (nothing_failed) {
      if (!run.AutomaticMode && !Has(run.ProductFlags, kFlagNoCompletionMessage)) {
        AskLocalized(LocalizedText(kFinishedMessage), kFinishedCaption, MB_ICONINFORMATION);
      }
      // The caption is added even when no message box was shown (automatic mode or
      // kFlagNoCompletionMessage), so a written block ends "Setup complete\r\n\r\n".
      failure_report += LocalizedText(kFinishedCaption);
      failure_report += "\r\n\r\n";
    } else if (!run.AutomaticMode) {
      open_log = AskLocalized(LocalizedText(kViewLogQuestion, {log_path}), kViewLogCaption,
                              MB_ICONINFORMATION | MB_YESNO) == IDYES;
    }
  }
  // A run with no failures and no kFlagAlwaysWriteLog writes nothing and opens nothing.
  if (!Has(run.ProductFlags, kFlagAlwaysWriteLog) && nothing_failed) return;

  InstallLogFacts facts;
  facts.ProductName = run.ProductName;
  facts.WithInstallType = Has(run.ProductFlags, kFlagUninstall);
  facts.Reinstall = replaced_previous;
  facts.InstallDir = run.InstallDir;
  facts.DisplayVersion = display_version;
  facts.InstallLog = run.InstallLog;
  facts.FailureReport = failure_report;
  // A failed append returns before opening, so a "yes" to the question then opens nothing.
  if (!AppendTextToFile(log_path, InstallLogBlock(facts).c_str(), 0)) return;
  if (open_log) ShowLogToUser(log_path);
}

void OpenInstallLog(const String& log_path, const String& windows_dir) {
  // Notepad is started only when the shell could not open the log; its result is not checked.
  if (OpenWithShellInProgramDirectory(log_path.c_str())) return;
  (void)RunProgram(NotepadCommandLine(windows_dir, log_path), 0);
}

}  // namespace qelu
