// Entry point of qelu.exe: the installer, or with /u:"name" the uninstaller.
#include <windows.h>

#include "core/fatal.h"
#include "core/run_win32.h"
#include "core/system_paths.h"
#include "driver/command_line.h"
#include "driver/fatal_box_win32.h"
#include "driver/install_sequence_win32.h"
#include "driver/installer_file_win32.h"
#include "uninstall/self_removal_win32.h"
#include "uninstall/uninstaller_win32.h"

namespace qelu {
namespace {

// Runs with the out-of-memory handler, before every other static initialiser, so that every fatal
// end of the process shows the box.
struct EarlyStart {
  EarlyStart() { SetFatalSink(ShowFatalBoxAndExit); }
};
EarlyStart early_start __attribute__((init_priority(101)));

// The uninstaller of UninstallTarget; only a complete removal deletes the uninstaller too.
[[noreturn]] void TakeUninstallRoad(Run& run) {
  UninstalledProduct product;
  if (RunUninstaller(run, run.UninstallTarget, product)) (void)StartSelfRemoval(product);
  ShutdownAndExit();
}

[[noreturn]] void Main(HINSTANCE instance, const char* command_line) {
  Run run;
  run.ApplicationName = "QELU Setup";
  SetCurrentRun(&run);
  ProcessSystemPaths();
  OleInitialize(nullptr);
  run.Instance = instance;

  String usage_message;
  if (!ReadCommandLineAtoms(command_line, run, usage_message)) {
    ShowUsageAndExit(usage_message.c_str());
  }
  if (run.UninstallMode) {
    if (run.UninstallTarget.IsEmpty()) ShowUsageAndExit("Product name required");
    TakeUninstallRoad(run);
  }
  run.InstallerPath = InstallerPathFromCommandLine(GetCommandLineA());
  InstallerFile file;
  OpenOwnFileOrExit(file);
  RunInstallation(run, file);
}

}  // namespace
}  // namespace qelu

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int) {
  qelu::Main(instance, command_line ? command_line : "");
}
