#include "core/system_paths.h"

namespace qelu {

String CommandInterpreterPath(const String& comspec, const String& windows_dir) {
  String path = comspec;
  // An unset variable comes back from the expansion unchanged; it names no program.
  if (path.Find("%comspec%", 0, kFindIgnoreCase) >= 0) path.Clear();
  if (path.IsEmpty()) {
    path = windows_dir;
    if (!path.IsEmpty() && !path.LastIs('\\')) path += '\\';
    path += "command.com";
  }
  if (path.ContainsWhitespace()) path.Quote();
  return path;
}

}  // namespace qelu
