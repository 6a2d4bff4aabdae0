/*
 * Runs an archive's batch commands: the directory variables are read at call time, turned with the
 * commands into batch text, written as QELUBAT.BAT in the target directory, run there through the
 * system's command interpreter while waiting, then removed. CurrentVariables gathers name and
 * value pairs; RunBatch picks the interpreter by Windows family, appends any lines about left-out
 * variables to the run's InstallLog, and sets the kBatchPathVariable environment variable around
 * the run so that a command line naming the batch through it can find it.
 */
#include "desktop/batch_win32.h"

#include <windows.h>

#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/process_win32.h"
#include "core/run_win32.h"
#include "core/system_paths.h"
#include "core/windows_version_win32.h"
#include "desktop/batch_text.h"
#include "desktop/directory_variables_win32.h"

namespace qelu {
namespace {

// Read at the moment of the run, so a batch sees what the installation changed before it.
std::vector<BatchVariable> CurrentVariables(const String& directory) {
  // The shared DirectoryVariables; each lookup below reads its sources again, so values reflect
  // the current state.
  DirectoryVariables& v = SystemDirectoryVariables();
  std::vector<BatchVariable> variables;
  // With no directory, InstallDir and InstallDrive are left out of the batch altogether rather
  // than set empty.
  if (!directory.IsEmpty()) {
    variables.push_back({"InstallDir", directory});
    variables.push_back({"InstallDrive", TwoCharacterDrive(directory)});
  }
  // Read once so that InstallerFilepath and InstallerDrive are derived from the same path.
  const String installer_path = v.InstallerFilepath();
  const BatchVariable rest[] = {
      {"UninstallDir", v.UninstallDir()},
      {"SharedDir", v.SharedDir()},
      {"InstallerFilepath", installer_path},
      {"InstallerDir", v.InstallerDir()},
      {"InstallerFilename", v.InstallerFilename()},
      {"InstallerDrive", TwoCharacterDrive(installer_path)},
      {"SystemDir", v.SystemDir()},
      {"DeviceDir", v.DeviceDir()},
      {"MediaDir", v.MediaDir()},
      {"FavoritesDir", v.FavoritesDir()},
      {"FavoritesAllDir", v.FavoritesAllDir()},
      {"FontDir", v.FontDir()},
      {"DesktopDir", v.DesktopDir()},
      {"DesktopAllDir", v.DesktopAllDir()},
      {"DocumentDir", v.DocumentDir()},
      {"DocumentAllDir", v.DocumentAllDir()},
      {"ProgramsDir", v.ProgramsDir()},
      {"StartMenuDir", v.StartMenuDir()},
      {"StartMenuAllDir", v.StartMenuAllDir()},
      {"SMProgramsDir", v.SMProgramsDir()},
      {"SMProgramsAllDir", v.SMProgramsAllDir()},
      {"StartupDir", v.StartupDir()},
      {"StartupAllDir", v.StartupAllDir()},
      {"BootDrive", v.BootDrive()},
      {"CommonDir", v.CommonDir()},
      {"Inetpub", v.Inetpub()},
      {"AppDataDir", v.AppDataDir()},
  };
  // The batch therefore sets InstallDir and InstallDrive first, then the rest in table order.
  variables.insert(variables.end(), std::begin(rest), std::end(rest));
  return variables;
}

}  // namespace

void RunBatch(Run& run, const String& directory, bool hide, const String& commands) {
  // Blank commands write no file at all.
  if (commands.IsBlank()) return;
  const String path = JoinPath(directory, "QELUBAT.BAT");
  // Either a hidden window or automatic mode means nobody can answer a PAUSE, so BatchText drops
  // those lines.
  const bool unattended = hide || run.AutomaticMode;
  const BatchInterpreter interpreter =
      IsNtFamily() ? BatchInterpreter::kCmd : BatchInterpreter::kCommandCom;
  String log;
  const String text =
      BatchText(CurrentVariables(directory), commands, unattended, interpreter, log);
  // The log is appended before the write, so it is kept even when the batch is never written.
  run.InstallLog.Append(log);
  // A failed write returns before the environment variable is set, so there is nothing to undo.
  if (!WriteWholeFile(path, text)) return;
  // Set whichever way the batch is named: the command line decides whether it is read.
  SetEnvironmentVariableA(kBatchPathVariable, path.c_str());
  (void)RunProgram(
      BatchCommandLine(ProcessSystemPaths().CommandInterpreter(), directory, interpreter),
      kRunWait | kRunKeepUiAlive | (hide ? kRunHidden : 0u), directory);
  // Cleared after the wait so the variable does not linger in this process's environment.
  SetEnvironmentVariableA(kBatchPathVariable, nullptr);
  (void)ClearAttributes(path, FILE_ATTRIBUTE_READONLY);
  DeleteFileA(path.c_str());
}

}  // namespace qelu
