#pragma once
// For the Win32 tests of links: OLE for the test's lifetime, as the process has it in the
// installer, and a link file read back through the shell's own link object.
#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

#include <string>

#include "core/string.h"
#include "core/unique_handle_win32.h"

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

}  // namespace qelu
