// The fatal exit, the internal-error text and the out-of-memory handler with its stack dump.
#include "core/fatal.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/print_format.h"
#include "core/string.h"

namespace qelu {

namespace {

void DefaultSink(const char* text) {
  fputs(text, stderr);
  fputc('\n', stderr);
  fflush(stderr);
  std::_Exit(1);
}

FatalSink fatal_sink = DefaultSink;
int without_handler_depth = 0;
NewModeSwitch new_mode_switch = nullptr;

// Reads the machine stack upward from two marker words, so that a reader of the dump can see
// where it starts. The words above the markers belong to other frames, which is the point; the
// address sanitizer must not instrument these reads.
#if defined(__GNUC__)
__attribute__((noinline, no_sanitize("address")))
#endif
void AppendStackDump(char* text, size_t capacity) {
  volatile uint32_t markers[2] = {0x11223344u, 0x55667788u};
  const volatile uint32_t* words = markers;
  size_t used = strlen(text);
  for (int i = 0; i < 80 && used < capacity; ++i) {
    uint32_t word = words[i];
    int n = FormatIntoBuffer(text + used, capacity - used, "%c%08X", i % 8 == 0 ? '\r' : ' ',
                     static_cast<unsigned>(word));
    if (n < 0) break;
    used += static_cast<size_t>(n);
  }
  text[capacity - 1] = 0;
}

}  // namespace

void SetFatalSink(FatalSink sink) { fatal_sink = sink ? sink : DefaultSink; }

void FatalWithText(const char* text) {
  fatal_sink(text ? text : "");
  // A sink must not return; whatever it did, the process still ends with 1.
  std::_Exit(1);
}

void FatalWithFormat(const char* format, ...) {
  String text;
  va_list arguments;
  va_start(arguments, format);
  text.AppendFormatV(format, arguments);
  va_end(arguments);
  FatalWithText(text.c_str());
}

void InternalError(const char* module, int line) {
  const char* name = module ? module : "";
  for (const char* p = name; *p; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  FatalWithFormat("Internal Fatal Error\r\nModule: %s\r\nLine: %d", name, line);
}

void OutOfMemory(size_t size) {
  // No heap from here on: the text is built in a fixed buffer on the stack.
  char text[1024];
  FormatIntoBuffer(text, sizeof text,
           "Out Of Memory.  Make sure the hard drive is not full.\r\nRequested size = %u "
           "(0x%08X)\r\n\r\nStack contents:",
           static_cast<unsigned>(size), static_cast<unsigned>(size));
  AppendStackDump(text, sizeof text);
  FatalWithText(text);
}

void SetNewModeSwitch(NewModeSwitch set_new_mode) { new_mode_switch = set_new_mode; }

WithoutMemoryHandler::WithoutMemoryHandler() : saved_mode_(0) {
  ++without_handler_depth;
  if (new_mode_switch) saved_mode_ = new_mode_switch(0);
}

WithoutMemoryHandler::~WithoutMemoryHandler() {
  if (new_mode_switch) new_mode_switch(saved_mode_);
  --without_handler_depth;
}

bool WithoutMemoryHandler::Active() { return without_handler_depth > 0; }

}  // namespace qelu
