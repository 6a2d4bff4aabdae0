/*
 * Shows the task-modal "FATAL ERROR" box under the current box owner, then ends through
 * ShutdownAndExit.
 */
#include "driver/fatal_box.h"

#include "driver/run.h"
#include "ui/ui_seam.h"

namespace qelu {

void ShowFatalBoxAndExit(const char* text) {
  Ui().ShowMessageBox(BoxOwner(), text, "FATAL ERROR", MB_TASKMODAL | MB_ICONERROR);
  ShutdownAndExit();
}

}  // namespace qelu
