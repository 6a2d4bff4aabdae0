// What the C++ runtime would throw ends in the fatal box instead. The stub is built without
// exceptions, yet the standard containers' headers still call these when a size is out of range;
// the runtime's own versions throw, and with them would come the unwinder, the exception classes,
// std::string and the thread library, about 200 KB of the image. These replace them in the stub
// only: the Win32 tests keep the runtime's, which GoogleTest's std::string needs beside others
// from the same object.
#include <cstddef>
#include <cstdint>

#include "core/fatal.h"

// NOLINTBEGIN(readability-identifier-naming): the runtime's names.
namespace std {

// A count whose byte size does not fit the address space: no allocation can satisfy it.
void __throw_bad_alloc() { qelu::OutOfMemory(SIZE_MAX); }
void __throw_bad_array_new_length() { qelu::OutOfMemory(SIZE_MAX); }

// A container grown past its largest size: an operation it does not support.
void __throw_length_error(const char*) { QELU_INTERNAL_ERROR(); }

}  // namespace std
// NOLINTEND(readability-identifier-naming)
