#include "driver/fatal_box_win32.h"

#include "driver/run_win32.h"
#include "ui/ui_seam_win32.h"

namespace qelu {

void ShowFatalBoxAndExit(const char* text) {
  Ui().ShowMessageBox(BoxOwner(), text, "FATAL ERROR", MB_TASKMODAL | MB_ICONERROR);
  ShutdownAndExit();
}

}  // namespace qelu
