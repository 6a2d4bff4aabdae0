#pragma once
// The run object: the run-wide values of one installer or uninstaller process, and the helpers that
// every phase leans on (the error box, the cancel question, the message pump, pacing, the wait
// cursor and the single way the process ends).
//
// The entry point builds one Run and hands it to each phase. It is also the run in force, for what
// cannot be handed one: Win32 callbacks (window and dialog procedures, the fatal sink) and the
// helpers below, which they call. A test builds its own Run and installs it with ScopedRun. Every
// layer leans on these helpers, so they live at the bottom; what they need from above (the chosen
// language's texts) is handed in.
#include <windows.h>

#include <cstdint>

#include "core/command_line_values.h"
#include "core/containers.h"
#include "core/fatal.h"
#include "core/product_flags.h"
#include "core/run_outcome.h"
#include "core/string.h"
#include "core/text_fill.h"
#include "core/text_source.h"
#include "core/uninstall_list.h"

namespace qelu {

// What the run is told: the command line, the option word and the directories. A phase that only
// reads them takes a const RunValues.
struct RunValues : CommandLineValues {
  // The fixed name of the program, shown in the registry's fatal message.
  const char* ApplicationName = "";
  // The installer's path as the process command line names it (stored as "InstallSource").
  String InstallerPath;
  // The 64-bit option word of the archive, or of the Uninstall key for the uninstaller.
  uint64_t ProductFlags = 0;
  // The directory of the uninstall data, %UninstallDir% (InstallDir is a command-line value that
  // the install sequence completes).
  String UninstallDir;
  // %SharedDir%: the shared-files directory, which the archive's settings derive (the installer)
  // or the Uninstall key names (the uninstaller). It points at the owner's value, so that the
  // variables see it as soon as it is settled, while the settings are still being read (a default
  // installation directory may name it).
  const String* SharedDir = nullptr;
};

// What the run records on its way.
struct RunRecords {
  // The running account of what was done and the paragraphs about what failed; both end up in
  // Install.LOG, and a failure paragraph also keeps the exit program from starting.
  String InstallLog;
  String FailureReport;
  // What the uninstaller removes.
  UninstallList Removals;
  // The folders made for InstallDir, outermost first; the installation lists those above it, so
  // that they go with the product while the folders that were already there stay.
  Vector<String> MadeInstallFolders;
  // Until a road ends as done or cancelled, its end is a failure: a refusal, a corrupt archive or
  // a fatal error ends the process from wherever it is met.
  RunOutcome Outcome = RunOutcome::kFailed;
};

struct Run : RunValues, RunRecords {
  HWND MainWindow = nullptr;            // the background window
  HWND ProgressDialogWindow = nullptr;  // the modeless progress dialog while it exists
  HINSTANCE Instance = nullptr;         // as passed to the entry point
  DWORD PaceMark = 0;                   // GetTickCount at the start of the current progress phase
  // The chosen language's texts, handed in once the archive's string table is read.
  TextSource* Texts = nullptr;
};

// The run in force, or null before the entry point made one.
Run* CurrentRun();
// Makes run the run in force (null for none) and returns the previous one.
Run* SetCurrentRun(Run* run);

// Makes a run the run in force for the scope's lifetime.
class ScopedRun {
 public:
  explicit ScopedRun(Run& run) : previous_(SetCurrentRun(&run)) {}
  ~ScopedRun() { SetCurrentRun(previous_); }
  ScopedRun(const ScopedRun&) = delete;
  ScopedRun& operator=(const ScopedRun&) = delete;

 private:
  Run* previous_;
};

// The run's ApplicationName; empty without a run.
const char* ApplicationName();

// The text of id in the chosen language; empty while no texts were handed to the run, or for an id
// they do not hold.
String LocalizedText(int id);
// The same text filled with values at the conversions they declare (core/text_fill.h), never read
// as a printf format.
String LocalizedText(int id, FillValues values);

// The owner of every box: the progress dialog while it exists, else the background window, else
// none.
HWND BoxOwner();

// The only normal end of the process: destroys the progress dialog and the background window,
// drains the queue, ends OLE and exits with code 1, or with the code of the run's Outcome when the
// command line asked for it.
[[noreturn]] void ShutdownAndExit();
// kDone, or kDoneRestartNeeded when kFlagRestartRequired is set: what a road that finished without
// a failure ends with.
RunOutcome FinishedOutcome(const RunValues& run);
// The end when the user cancelled: at a question, a dialog's Cancel or Yes to AskCancel.
[[noreturn]] void EndCancelledByUser();

// Dispatches every waiting message of the thread; true as soon as a WM_DESTROY, WM_CLOSE or WM_QUIT
// was dispatched.
bool PumpMessages();

// Starts a new progress phase at the current tick count.
void SetPaceMark();
// Waits, pumping messages, until ms milliseconds have passed since the pace mark; nothing in
// automatic mode.
void PaceStep(unsigned ms);

void WaitCursorOn();
void WaitCursorOff();

// The error box, captioned with kErrorCaption or "Error". Nothing is shown for a blank text,
// nor in automatic mode unless kFlagErrorsInAutomaticMode asks for error boxes there. Never ends
// the process. ShowError fills format with values (core/text_fill.h); a finished text, such as a
// filled localized text, goes through ShowErrorText.
void ShowError(const char* format, FillValues values = {});
void ShowErrorText(const String& text);

// Asks whether to cancel (kCancelQuestion and kQuestionCaption); Yes ends the process, No returns.
void AskCancel();

// A box with text (already in the chosen language) under the localized caption caption_id, owned
// by owner; returns the button that closed it.
int AskLocalized(const String& text, int caption_id, UINT flags, HWND owner = BoxOwner());

// Appends one failure paragraph to report: kWriteFailureLeadIn, the path, and the text of the
// thread's last system error.
void AppendFailureReport(String& report, const char* path);
// Appends one failure paragraph, format filled with values (core/text_fill.h), to the record's
// FailureReport.
void ReportFailure(RunRecords& record, const char* format, FillValues values);

// The system's text for the thread's last error; empty when there is none.
String LastErrorText();

}  // namespace qelu
