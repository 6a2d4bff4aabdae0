#include "core/environment_win32.h"

#include <utility>

namespace qelu {

bool ExpandEnvironment(const String& text, String& expanded) {
  return ExpandEnvironmentWith(ExpandEnvironmentStringsA, text, expanded);
}

bool ExpandEnvironmentWith(ExpandEnvironmentFunction expand, const String& text, String& expanded) {
  DWORD size = kEnvironmentBuffer;
  // The second size is the one the system asked for; a third request means the environment
  // changed under us, and the text is better left as it was than cut.
  for (int attempt = 0; attempt < 2; ++attempt) {
    String buffer;
    buffer.SetLength(static_cast<int>(size));
    const DWORD n = expand(text.c_str(), buffer.Buffer(), size);
    if (n == 0 || n >= kEnvironmentLimit) return false;
    if (n <= size) {
      // The count may be in bytes of a wider form than ours: the NUL is what ends the text.
      buffer.RecomputeLength();
      expanded = std::move(buffer);
      return true;
    }
    size = n;
  }
  return false;
}

}  // namespace qelu
