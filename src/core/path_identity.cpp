#include "core/path_identity.h"

#include <windows.h>

namespace qelu {

String FullPathName(const String& path) {
  String full;
  if (path.IsBlank()) return full;
  DWORD size = MAX_PATH;
  for (;;) {
    if (!full.SetLength(static_cast<int>(size))) return String();
    char* file_part = nullptr;
    const DWORD needed = GetFullPathNameA(path.c_str(), size, full.Buffer(), &file_part);
    if (needed == 0) return String();
    if (needed < size) break;
    size = needed + 1;
  }
  full.RecomputeLength();
  // "C:\dir\" and "C:\dir" are one directory; only a drive root keeps its backslash.
  while (full.Length() > 3 && full.LastIs('\\')) full.DropLast(1);
  return full;
}

bool NamesRootOrNothing(const String& path) {
  const String full = FullPathName(path);
  if (full.Length() <= 3) return true;
  if (full.StartsWith("\\\\")) {
    // \\server\share is the root of a share: at most one backslash after the server name.
    const int share = full.FindChar('\\', 2);
    return share < 0 || full.FindChar('\\', share + 1) < 0;
  }
  return false;
}

bool NamesSameDirectory(const String& a, const String& b) {
  const String full_a = FullPathName(a);
  return !full_a.IsEmpty() && full_a.Compare(FullPathName(b), Case::kIgnore) == 0;
}

}  // namespace qelu
