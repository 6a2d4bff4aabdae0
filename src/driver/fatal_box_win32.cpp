/*
 * Ends the stub on conditions it cannot recover from: a task-modal error box owned by BoxOwner,
 * then ShutdownAndExit. Usage errors reach the same end by handing their text to FatalWithText.
 */
#include "driver/fatal_box_win32.h"

#include "core/file_system_win32.h"
#include "core/run_win32.h"
#include "core/user_interface_win32.h"
#include "driver/command_line.h"

namespace qelu {

void ShowFatalBoxAndExit(const char* text) {
  Ui().ShowMessageBox(BoxOwner(), text, "FATAL ERROR", MB_TASKMODAL | MB_ICONERROR);
  ShutdownAndExit();
}

void ShowUsageAndExit(const char* message) {
  // The usage text is built around message, so the message comes first and the usage follows it.
  FatalWithText(UsageText(message, ProgramName().c_str()).c_str());
}

}  // namespace qelu
