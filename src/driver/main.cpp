// Entry point of qelu.exe: the installer, or with /u:"name" the uninstaller.
#include <windows.h>

#include "core/fatal.h"
#include "driver/command_line.h"
#include "driver/fatal_box.h"
#include "driver/installer_file.h"
#include "driver/run.h"

namespace qelu {
namespace {

// Runs before every other static initialiser, so that the fatal box and the out-of-memory end
// cover the whole life of the process.
struct EarlyStart {
  EarlyStart() {
    SetFatalSink(ShowFatalBoxAndExit);
    InstallOutOfMemoryHandler();
  }
};
EarlyStart early_start __attribute__((init_priority(101)));

// The uninstaller of UninstallTarget and its self-removal take their place here.
[[noreturn]] void TakeUninstallRoad(Run& run) { ShutdownAndExit(); }

// The archive in the installer's own file and the install sequence take their place here.
[[noreturn]] void TakeInstallRoad(Run& run, InstallerFile& file) { ShutdownAndExit(); }

[[noreturn]] void Main(HINSTANCE instance, const char* command_line) {
  SetApplicationName("QELU Setup");
  Run run;
  SetCurrentRun(&run);
  run.Paths.InitSystemPaths();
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
  InstallerFile file = OpenOwnFileOrExit();
  TakeInstallRoad(run, file);
}

}  // namespace
}  // namespace qelu

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int) {
  qelu::Main(instance, command_line ? command_line : "");
}
