/*
 * Reads the Windows directory, the expansion of %comspec% and the temporary directory from the
 * system into a SystemPaths. ProcessSystemPaths keeps one shared instance and calls
 * InitSystemPaths on every use, which does nothing after the first.
 */
#include <windows.h>

#include "core/environment_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/system_paths.h"

namespace qelu {
namespace {

constexpr int kPathBuffer = 260;
constexpr char kFallbackTempDir[] = "c:\\temp";

String SystemWindowsDirectory() {
  String dir;
  dir.SetLength(kPathBuffer);
  UINT n = GetWindowsDirectoryA(dir.Buffer(), kPathBuffer);
  // A count of kPathBuffer or more means the buffer was too small, so the directory reads as
  // empty.
  dir.SetLength(n < static_cast<UINT>(kPathBuffer) ? static_cast<int>(n) : 0);
  return dir;
}

String ExpandedComspec() {
  String text;
  if (!ExpandEnvironment("%comspec%", text)) text.Clear();
  return text;
}

String SystemTempPath() {
  String dir;
  // Called with no buffer, GetTempPathA gives the size needed.
  DWORD size = GetTempPathA(0, nullptr);
  if (size == 0) return dir;
  dir.SetLength(static_cast<int>(size) + 1);
  DWORD n = GetTempPathA(size + 1, dir.Buffer());
  // A result beyond size means the path no longer fit, so it reads as empty.
  dir.SetLength(n <= size ? static_cast<int>(n) : 0);
  DropTrailingBackslash(dir);
  return dir;
}

}  // namespace

const SystemPaths& ProcessSystemPaths() {
  static SystemPaths paths;
  paths.InitSystemPaths();
  return paths;
}

void SystemPaths::InitSystemPaths() {
  if (initialised_) return;
  // Set before the work, so a later call returns at once even when a path came out empty.
  initialised_ = true;
  windows_dir_ = SystemWindowsDirectory();
  command_interpreter_ = CommandInterpreterPath(ExpandedComspec(), windows_dir_);
  temp_dir_ = SystemTempPath();
  if (temp_dir_.IsEmpty()) {
    temp_dir_ = kFallbackTempDir;
    // A directory that cannot be made fails each file later created in it, where that is told.
    (void)CreateDirectoryChain(temp_dir_);
  }
}

}  // namespace qelu
