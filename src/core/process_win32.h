#pragma once
// Starting other programs: batch files and registration tools that the installer waits for, the
// program the user asked to run at the end, and documents opened with their application. Also the
// millisecond clock helpers used for pacing.
#include <windows.h>

#include <cstdint>

#include "core/string.h"

namespace qelu {

// Option word of RunProgram.
enum RunOptions : unsigned {
  kRunWait = 0x1,           // wait for the end and return the exit code
  kRunNewConsole = 0x2,     // CREATE_NEW_CONSOLE
  kRunIdlePriority = 0x4,   // IDLE_PRIORITY_CLASS
  kRunHighPriority = 0x8,   // HIGH_PRIORITY_CLASS, before kRunIdlePriority
  kRunHidden = 0x10,        // SW_HIDE
  kRunMaximized = 0x20,     // SW_SHOWMAXIMIZED, before kRunMinimized and kRunHidden
  kRunMinimized = 0x40,     // SW_MINIMIZE, before kRunHidden
  kRunShowFailure = 0x80,   // a box when the process cannot be started
  kRunKeepUiAlive = 0x100,  // pump the window messages while waiting
  kRunInheritHandles = 0x200,
};

// Results of RunProgram besides an exit code.
inline constexpr int32_t kRunNotStarted = -2147483647 - 1;  // 0x80000000
inline constexpr int32_t kRunNoExitCode = -2147483647;      // 0x80000001

// Starts command_line (no application name, no environment block of its own). An empty
// working_directory starts the process in the current directory. With kRunWait the result is the
// exit code; otherwise, or when the code cannot be read, kRunNoExitCode; kRunNotStarted when the
// command line is empty or CreateProcessA fails.
[[nodiscard]] int32_t RunProgram(const String& command_line, unsigned options,
                                 const String& working_directory = String());

// The creation flags and the show command (-1 for none) that RunProgram derives from options.
DWORD ProcessCreationFlags(unsigned options);
int ProcessShowCommand(unsigned options);

// ShellExecuteA (no owner, verb or the default verb when null, SW_SHOW). An empty file fails with
// ERROR_INVALID_PARAMETER without calling the shell; success clears the last error.
[[nodiscard]] bool OpenWithShell(const char* file, const char* parameters, const char* directory,
                                 const char* verb);

// OpenWithShell with the default verb, no parameters, in the program's own directory.
[[nodiscard]] bool OpenWithShellInProgramDirectory(const char* file);

void SleepMilliseconds(DWORD milliseconds);
uint32_t TickCount();
// Milliseconds since start, safe across the wrap of the tick counter.
uint32_t ElapsedSince(uint32_t start);

}  // namespace qelu
