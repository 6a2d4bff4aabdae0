#pragma once
// The end of an installation: the closing summary, the block that Install.LOG gains, and the log
// opened for the user who asks for it.
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// Install.LOG in the run's uninstall directory.
String InstallLogPath(const RunValues& run);

// Tells the user how the installation went (give_summary), appends the run's block to Install.LOG
// when kFlagAlwaysWriteLog asks for it or something failed, and opens the log when the user asked.
// failure_report is the run's FailureReport; an empty one gains the "finished" text
// (kFinishedCaption) when the summary is given. replaced_previous: this run installs over an
// earlier installation. A log that cannot be written is passed over in silence.
void FinishInstallLog(const Run& run, const String& display_version, bool replaced_previous,
                      bool give_summary, String& failure_report);

// The log's own application, started by the shell in the installer's directory; when the shell
// finds none, Notepad of windows_dir. Nothing is reported when neither starts.
void OpenInstallLog(const String& log_path, const String& windows_dir);

}  // namespace qelu
