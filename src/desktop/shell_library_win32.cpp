/*
 * Binds the two shell32 functions on first need and answers folder paths and change notices
 * through them. Each public call goes through Available first, so a library that is missing or
 * incomplete only yields empty paths and false. The free functions route to one process-wide
 * instance.
 */
#include "desktop/shell_library_win32.h"

#include <shlobj.h>

namespace qelu {
namespace {

constexpr int kFolderPathBuffer = 260;

}  // namespace

bool ShellLibrary::Available() {
  // Both pointers set means an earlier call bound them, so the library is not loaded again.
  if (get_special_folder_path_ != nullptr && change_notify_ != nullptr) return true;
  const DynamicLibrary::Binding bindings[] = {
      DynamicLibrary::Bind("SHGetSpecialFolderPathA", get_special_folder_path_),
      DynamicLibrary::Bind("SHChangeNotify", change_notify_),
  };
  if (library_.Load() && library_.BindAll(bindings, 2)) return true;
  // Freeing and clearing both pointers after a partial bind keeps the check at the top from taking
  // a half-bound library as ready; the next call loads anew.
  library_.Free();
  get_special_folder_path_ = nullptr;
  change_notify_ = nullptr;
  return false;
}

String ShellLibrary::SpecialFolderPath(int folder) {
  String path;
  if (!Available()) return path;
  char buffer[kFolderPathBuffer] = "";
  if (get_special_folder_path_(nullptr, buffer, folder, FALSE)) {
    path.AssignBounded(buffer, kFolderPathBuffer);
  }
  return path;
}

bool ShellLibrary::NotifyAssociationsChanged() {
  if (!Available()) return false;
  change_notify_(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  return true;
}

bool ShellLibrary::NotifyDirectoryUpdated(const String& path) {
  if (path.IsEmpty() || !Available()) return false;
  change_notify_(SHCNE_UPDATEDIR, SHCNF_PATHA, path.c_str(), nullptr);
  return true;
}

ShellLibrary& SystemShell() {
  // The instance is built on the first call; only its name is stored, and loading waits for
  // Available.
  static ShellLibrary shell("shell32.dll");
  return shell;
}

String SpecialFolderPath(int folder) { return SystemShell().SpecialFolderPath(folder); }
bool NotifyAssociationsChanged() { return SystemShell().NotifyAssociationsChanged(); }
bool NotifyDirectoryUpdated(const String& path) {
  return SystemShell().NotifyDirectoryUpdated(path);
}

}  // namespace qelu
