#include "desktop/directory_variables_win32.h"

#include <windows.h>

#include "core/environment_win32.h"
#include "core/file_system_win32.h"
#include "core/registry_win32.h"
#include "core/run_win32.h"
#include "desktop/shell_library_win32.h"

namespace qelu {
namespace {

class SystemDirectorySources : public DirectorySources {
 public:
  String RegistryText(RegistryRoot root, const String& key_and_value) override {
    HKEY key = root == RegistryRoot::kCurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    return RegistryKey::ReadByPath(key, key_and_value, "", 0);
  }
  String SpecialFolder(int folder) override { return SpecialFolderPath(folder); }
  String SystemDir() override { return SystemDirectory(); }
  String WindowsDir() override { return WindowsDirectory(); }
  String TempDir() override { return TemporaryDirectory(); }
  String InstallerPath() override {
    String path;
    return ProgramFile(path) ? path : String();
  }
  String InstallDir() override { return RunInForce().InstallDir; }
  String UninstallDir() override { return RunInForce().UninstallDir; }
  String SharedDir() override {
    const RunValues& run = RunInForce();
    return run.SharedDir != nullptr ? *run.SharedDir : String();
  }
  bool ExpandEnvironment(const String& text, String& expanded) override {
    return qelu::ExpandEnvironment(text, expanded);
  }

 private:
  // Like the system's folders, the run's directories are looked up wherever a text is expanded,
  // down to the settings reader's hooks, so they come from the run in force rather than through
  // every caller; before a run exists they are empty.
  static const RunValues& RunInForce() {
    static const RunValues kNoRun;
    const Run* run = CurrentRun();
    return run != nullptr ? static_cast<const RunValues&>(*run) : kNoRun;
  }
};

}  // namespace

DirectoryVariables& SystemDirectoryVariables() {
  static SystemDirectorySources sources;
  static DirectoryVariables variables(sources);
  return variables;
}

bool ExpandDirectoryVariables(String& text) { return SystemDirectoryVariables().Expand(text); }

}  // namespace qelu
