#include "uninstall/self_removal_win32.h"

#include <windows.h>

#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/path_identity_win32.h"
#include "core/system_paths.h"
#include "core/unique_handle_win32.h"
#include "uninstall/protected_folders_win32.h"
#include "uninstall/self_removal_text.h"

namespace qelu {
namespace {

// The same file, however either path is spelled: the same directory and the same long or short
// name.
bool NamesSameFile(const String& a, const String& b) {
  if (a.IsBlank() || b.IsBlank() || !NamesSameDirectory(DirectoryPart(a), DirectoryPart(b))) {
    return false;
  }
  return FileNamePart(a).Compare(FileNamePart(b), Case::kIgnore) == 0 ||
         FileNamePart(ShortPath(a)).Compare(FileNamePart(ShortPath(b)), Case::kIgnore) == 0;
}

String RunningProgram() {
  String path;
  return ProgramFile(path) ? path : String();
}

}  // namespace

String ExecutableToRemove(const String& installed_uninstaller, const String& running_program) {
  if (installed_uninstaller.IsBlank()) return String();
  return NamesSameFile(installed_uninstaller, running_program) ? running_program
                                                               : installed_uninstaller;
}

Vector<String> ParentsToRemove(const Vector<String>& made_parents) {
  Vector<String> parents;
  const ProtectedFolders protected_folders;
  for (const String& parent : made_parents) {
    if (protected_folders.Contains(parent)) break;
    parents.Add(parent);
  }
  return parents;
}

SelfRemovalResult StartSelfRemoval(const UninstalledProduct& product) {
  const String executable = ExecutableToRemove(product.UninstallerPath, RunningProgram());
  if (!WriteWholeFile(kSelfRemovalBatchPath,
                      SelfRemovalBatchText(executable, product.InstallDir, product.UninstallSubdir,
                                           ParentsToRemove(product.MadeParents)))) {
    return kSelfRemovalNotWritten;
  }
  String interpreter = ProcessSystemPaths().CommandInterpreter();
  interpreter.Unquote('"');
  String command_line = String("\"") + interpreter + String("\" /c ") + kSelfRemovalBatchPath;
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_MINIMIZE;
  PROCESS_INFORMATION process{};
  // Started in the batch's own folder: a command interpreter whose current directory lies in a
  // folder it must remove holds that folder open, and rd fails on it.
  const String batch_folder = DirectoryPart(String(kSelfRemovalBatchPath));
  if (!CreateProcessA(interpreter.c_str(), command_line.Buffer(), nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE, nullptr, batch_folder.c_str(), &startup, &process)) {
    return kSelfRemovalNotStarted;
  }
  // Not waited for: the batch outlives this process.
  const UniqueHandle thread(process.hThread);
  const UniqueHandle handle(process.hProcess);
  return kSelfRemovalStarted;
}

}  // namespace qelu
