#pragma once
// The shell's folder service and change notices, from shell32.dll loaded on first need: a system
// without them still installs, the directory variables then fall back to their fixed defaults.
#include <windows.h>

#include "core/file_system_win32.h"
#include "core/string.h"

namespace qelu {

class ShellLibrary {
 public:
  explicit ShellLibrary(const char* name) : library_(name) {}

  // Loads the library and both functions; while either is missing the library is let go again
  // and the next call tries anew. Once both are found the library stays for the process.
  bool Available();
  // SHGetSpecialFolderPathA without creating the folder; empty when the shell cannot tell.
  String SpecialFolderPath(int folder);
  bool NotifyAssociationsChanged();
  // Nothing for an empty path.
  bool NotifyDirectoryUpdated(const String& path);

 private:
  using GetSpecialFolderPathFunction = BOOL(WINAPI*)(HWND, LPSTR, int, BOOL);
  using ChangeNotifyFunction = void(WINAPI*)(LONG, UINT, LPCVOID, LPCVOID);

  DynamicLibrary library_;
  GetSpecialFolderPathFunction get_special_folder_path_ = nullptr;
  ChangeNotifyFunction change_notify_ = nullptr;
};

// The process's shell32.dll.
ShellLibrary& SystemShell();

String SpecialFolderPath(int folder);
bool NotifyAssociationsChanged();
bool NotifyDirectoryUpdated(const String& path);

}  // namespace qelu
