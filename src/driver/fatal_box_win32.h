#pragma once
// The stub's end for conditions it cannot recover from: the task-modal "FATAL ERROR" box, owned
// like every other box, then the normal shutdown; and the usage box, which ends the same way.

namespace qelu {

// The fatal sink of the stub (see SetFatalSink).
[[noreturn]] void ShowFatalBoxAndExit(const char* text);

// The usage box through the fatal path: message is shown as given, followed by the usage text.
[[noreturn]] void ShowUsageAndExit(const char* message);

}  // namespace qelu
