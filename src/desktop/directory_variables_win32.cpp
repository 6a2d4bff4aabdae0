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
  String InstallDir() override {
    const Run* run = CurrentRun();
    return run != nullptr ? run->InstallDir : String();
  }
  String UninstallDir() override {
    const Run* run = CurrentRun();
    return run != nullptr ? run->UninstallDir : String();
  }
  String SharedDir() override {
    const Run* run = CurrentRun();
    return run != nullptr && run->SharedDir != nullptr ? *run->SharedDir : String();
  }
  bool ExpandEnvironment(const String& text, String& expanded) override {
    return qelu::ExpandEnvironment(text, expanded);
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
