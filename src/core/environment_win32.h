#pragma once
// The process's environment variables expanded in a text.
#include <windows.h>

#include "core/string.h"

namespace qelu {

// The first buffer offered to the expansion, in characters.
inline constexpr DWORD kEnvironmentBuffer = 31999;
// The system expands into at most 32K characters and silently cuts what goes beyond; a result
// that reaches this size, its NUL counted, may have been cut.
inline constexpr DWORD kEnvironmentLimit = 32767;

// expanded receives text with every %NAME% that the environment defines replaced; false when the
// system refuses or the result may have been cut. A result longer than the first buffer is asked
// for again with the size the system names, so that a long expansion is never cut into a wrong
// path.
[[nodiscard]] bool ExpandEnvironment(const String& text, String& expanded);

// The same over the given expansion function (ExpandEnvironmentStringsA's signature).
using ExpandEnvironmentFunction = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD);
[[nodiscard]] bool ExpandEnvironmentWith(ExpandEnvironmentFunction expand, const String& text,
                                         String& expanded);

}  // namespace qelu
