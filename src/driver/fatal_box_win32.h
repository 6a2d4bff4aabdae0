#pragma once
// The stub's end for conditions it cannot recover from: the task-modal "FATAL ERROR" box, owned
// like every other box, then the normal shutdown.

namespace qelu {

// The fatal sink of the stub (see SetFatalSink).
[[noreturn]] void ShowFatalBoxAndExit(const char* text);

}  // namespace qelu
