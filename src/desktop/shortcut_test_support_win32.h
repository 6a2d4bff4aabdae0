#pragma once
// For the Win32 tests of shortcuts: OLE for the test's lifetime, as the process has it in the
// installer; a link file read back through the shell's own link object; special folders of the
// test's own; and the localized texts that shortcuts use.
#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

#include <map>
#include <string>

#include "core/environment_win32.h"
#include "core/file_system_win32.h"
#include "core/file_test_support_win32.h"
#include "core/run_win32.h"
#include "core/string.h"
#include "core/text_source_test_support.h"
#include "core/unique_handle_win32.h"
#include "desktop/directory_variables.h"

namespace qelu {

class ScopedOle {
 public:
  ScopedOle() : initialized_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~ScopedOle() {
    if (initialized_) OleUninitialize();
  }
  ScopedOle(const ScopedOle&) = delete;
  ScopedOle& operator=(const ScopedOle&) = delete;

 private:
  bool initialized_;
};

// What a saved link holds; Loaded is false when the file could not be read as a link.
struct LinkFields {
  bool Loaded = false;
  std::string Target;
  std::string Arguments;
  std::string WorkingDir;
  std::string Icon;
  int IconIndex = -1;
  int ShowCommand = -1;
};

inline LinkFields ReadLink(const String& path) {
  LinkFields fields;
  UniqueCom<IShellLinkA> link;
  UniqueCom<IPersistFile> file;
  WCHAR wide[MAX_PATH] = {};
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(link.Put()))) ||
      FAILED(link.Get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) ||
      !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH) ||
      FAILED(file.Get()->Load(wide, STGM_READ))) {
    return fields;
  }
  char text[1024] = "";
  fields.Loaded = true;
  if (SUCCEEDED(link.Get()->GetPath(text, sizeof(text), nullptr, SLGP_RAWPATH))) {
    fields.Target = text;
  }
  text[0] = 0;
  if (SUCCEEDED(link.Get()->GetArguments(text, sizeof(text)))) fields.Arguments = text;
  text[0] = 0;
  if (SUCCEEDED(link.Get()->GetWorkingDirectory(text, sizeof(text)))) fields.WorkingDir = text;
  text[0] = 0;
  int index = -1;
  if (SUCCEEDED(link.Get()->GetIconLocation(text, sizeof(text), &index))) {
    fields.Icon = text;
    fields.IconIndex = index;
  }
  int show = -1;
  if (SUCCEEDED(link.Get()->GetShowCmd(&show))) fields.ShowCommand = show;
  return fields;
}

// Shell Folders values that name directories of the test's own, nothing from the shell, and the
// run's directories from the run in force.
class TestFolders : public DirectorySources {
 public:
  std::map<std::string, String> ShellFolders;  // value name: directory

  String RegistryText(RegistryRoot, const String& key_and_value) override {
    String name = key_and_value;
    if (!name.RemovePrefix(
            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\")) {
      return String();
    }
    const auto found = ShellFolders.find(Std(name));
    return found == ShellFolders.end() ? String() : found->second;
  }
  String SpecialFolder(int) override { return String(); }
  String SystemDir() override { return SystemDirectory(); }
  String WindowsDir() override { return WindowsDirectory(); }
  String TempDir() override { return TemporaryDirectory(); }
  String InstallerPath() override { return String(); }
  String InstallDir() override { return CurrentRun()->InstallDir; }
  String UninstallDir() override { return CurrentRun()->UninstallDir; }
  String SharedDir() override { return String(); }
  bool ExpandEnvironment(const String& text, String& expanded) override {
    return qelu::ExpandEnvironment(text, expanded);
  }
};

inline constexpr char kLinkFailureLeadIn[] = "Could not create:";

// Strings 31 (a failure paragraph's lead-in), 33 (the uninstaller's link) and 38 (a link's default
// name).
inline FakeTexts ShortcutTexts() {
  return FakeTexts(nullptr,
                   {{31, kLinkFailureLeadIn}, {33, "Uninstall Notes"}, {38, "Shortcut to %s"}});
}

}  // namespace qelu
