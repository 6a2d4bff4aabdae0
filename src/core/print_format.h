#pragma once
// The printf formatter of the system, with vsnprintf's contract: at most capacity - 1 bytes and a
// NUL are written, and the length of the whole text is returned. It knows the conversions
// d i u o x X c s f F and %%, with the flags - + space # 0, a width and a precision (either may be
// *), and the sizes hh h l ll z j t; any other conversion is an internal error. It uses no heap,
// so the out-of-memory text is formatted with it too.
//
// The C runtime's formatter would do, but mingw's brings its own big-number code for floating
// point (a sixth of the stub), and msvcrt's differs from a C99 library in how it rounds ties and in
// the sizes that older versions of it know.
#include <cstdarg>
#include <cstddef>

#include "core/fatal.h"

namespace qelu {

int FormatIntoBufferV(char* buffer, size_t capacity, const char* format, va_list arguments);
int FormatIntoBuffer(char* buffer, size_t capacity, const char* format, ...) QELU_PRINTF(3, 4);

}  // namespace qelu
