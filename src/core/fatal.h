#pragma once
// The one exit for conditions the installer cannot recover from. The text goes to the fatal sink:
// the Win32 driver installs one that shows the "FATAL ERROR" box and shuts down; the default
// writes the text to stderr and exits with code 1, which is what host death tests look for.
#include <cstddef>

// clang knows no gnu_printf; its printf checks the same formats.
#if defined(__clang__)
#define QELU_PRINTF(format_index, first_argument) \
  __attribute__((format(printf, format_index, first_argument)))
#elif defined(__GNUC__)
#define QELU_PRINTF(format_index, first_argument) \
  __attribute__((format(gnu_printf, format_index, first_argument)))
#else
#define QELU_PRINTF(format_index, first_argument)
#endif

namespace qelu {

[[noreturn]] void FatalWithText(const char* text);
// Formats with String's formatter; only literal formats belong here, never text from outside.
[[noreturn]] void FatalWithFormat(const char* format, ...) QELU_PRINTF(1, 2);
// "Internal Fatal Error\r\nModule: %s\r\nLine: %d"; module may be a full path, only its base name
// is shown.
[[noreturn]] void InternalError(const char* module, int line);
#define QELU_INTERNAL_ERROR() ::qelu::InternalError(__FILE__, __LINE__)

// The sink receives the final text and must not return; nullptr restores the default.
using FatalSink = void (*)(const char* text);
void SetFatalSink(FatalSink sink);

// Formats the out-of-memory text with a dump of the machine stack, then ends as fatal.
[[noreturn]] void OutOfMemory(size_t size);

// Win32 layer: registers OutOfMemory as the C runtime's new-handler and turns its new mode on, so
// that every failing heap allocation, plain malloc included, ends there. The stub and the Win32
// tests get this before any other static initialiser runs.
void InstallOutOfMemoryHandler();

// The C runtime's new-mode switch (sets the mode, returns the previous one). The Win32 layer hands
// it in when it installs the handler; the portable core cannot name it.
using NewModeSwitch = int (*)(int mode);
void SetNewModeSwitch(NewModeSwitch set_new_mode);

// While one of these lives, allocations whose size came from a file report failure instead of
// ending the process: the C runtime's new mode is off, String does not call OutOfMemory, and the
// nothrow forms of operator new give null. Nothing throws (the stub has no exceptions), so the plain
// forms still end in OutOfMemory: code in the scope allocates with the nothrow form. Scopes nest.
class WithoutMemoryHandler {
 public:
  WithoutMemoryHandler();
  ~WithoutMemoryHandler();
  WithoutMemoryHandler(const WithoutMemoryHandler&) = delete;
  WithoutMemoryHandler& operator=(const WithoutMemoryHandler&) = delete;
  // True while any scope is open.
  static bool Active();

 private:
  int saved_mode_;
};

}  // namespace qelu
