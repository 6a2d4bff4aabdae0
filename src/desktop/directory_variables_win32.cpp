#include "desktop/directory_variables_win32.h"

#include <windows.h>

#include <vector>

namespace qelu {

// Interim: only the environment step; the variable table replaces this.
bool ExpandDirectoryVariables(String& text) {
  std::vector<char> buffer(32000);
  DWORD n = ExpandEnvironmentStringsA(text.c_str(), buffer.data(), 31999);
  if (n == 0 || n > 31999) return false;
  text = String(buffer.data());
  return true;
}

}  // namespace qelu
