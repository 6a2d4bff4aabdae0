/*
 * Runs other programs through CreateProcessA or the shell, and wraps the tick clock. RunProgram
 * turns its option word into creation flags and a show command with ProcessCreationFlags and
 * ProcessShowCommand, then starts the command line. When asked to wait, it blocks either outright
 * or in a loop that keeps this process's windows answering, and then reads the exit code.
 * OpenWithShell hands a file to ShellExecuteA and leaves the last error set for the caller to
 * inspect.
 */
#include "core/process_win32.h"

#include <shellapi.h>

#include "core/file_system_win32.h"
#include "core/run_win32.h"
#include "core/tick_clock.h"
#include "core/unique_handle_win32.h"
#include "core/user_interface_win32.h"

namespace qelu {
namespace {

// Keeps the background window painted and the progress dialog's Cancel answering while a batch
// file or a registration tool runs.
void WaitPumpingMessages(HANDLE process) {
  // A 1 ms wait polls the process: the loop ends once the handle is signaled or the wait fails.
  // The pause below means the end is noticed up to about 76 ms late.
  while (WaitForSingleObject(process, 1) == WAIT_TIMEOUT) {
    PumpMessages();
    Sleep(75);
  }
}

}  // namespace

// Example: 0x28 (kRunHighPriority | kRunMaximized) gives HIGH_PRIORITY_CLASS here, and
// SW_SHOWMAXIMIZED from ProcessShowCommand.
DWORD ProcessCreationFlags(unsigned options) {
  // One priority class only: given several, Windows takes the lowest, which would turn "high"
  // back into normal.
  DWORD flags = NORMAL_PRIORITY_CLASS;
  if (options & kRunHighPriority) {
    flags = HIGH_PRIORITY_CLASS;
  } else if (options & kRunIdlePriority) {
    flags = IDLE_PRIORITY_CLASS;
  }
  if (options & kRunNewConsole) flags |= CREATE_NEW_CONSOLE;
  return flags;
}

// The first bit that matches wins, in the order maximized, minimized, hidden. The -1 tells
// RunProgram to leave STARTUPINFO without STARTF_USESHOWWINDOW, so the child's own default show
// state applies.
int ProcessShowCommand(unsigned options) {
  if (options & kRunMaximized) return SW_SHOWMAXIMIZED;
  if (options & kRunMinimized) return SW_MINIMIZE;
  if (options & kRunHidden) return SW_HIDE;
  return -1;
}

int32_t RunProgram(const String& command_line, unsigned options, const String& working_directory) {
  if (command_line.IsEmpty()) return kRunNotStarted;

  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  const int show = ProcessShowCommand(options);
  if (show >= 0) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
  }
  // CreateProcessA may write into the command line, so it gets a copy of its own.
  String writable = command_line;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, writable.Buffer(), nullptr, nullptr,
                      (options & kRunInheritHandles) != 0, ProcessCreationFlags(options), nullptr,
                      working_directory.IsEmpty() ? nullptr : working_directory.c_str(), &startup,
                      &started)) {
    if (options & kRunShowFailure) {
      const DWORD error = GetLastError();
      String text("Unable to create process:\r\n");
      text += command_line;
      Ui().ShowMessageBox(nullptr, text.c_str(), "Error", MB_ICONERROR);
      // The message box may overwrite the last error, so the CreateProcessA code is put back for
      // the caller.
      SetLastError(error);
    }
    return kRunNotStarted;
  }
  // Both handles close on every return below, including the no-wait one; closing them does not end
  // the started process.
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  if (!(options & kRunWait)) return kRunNoExitCode;

  if (options & kRunKeepUiAlive) {
    WaitPumpingMessages(process.Get());
  } else {
    WaitForSingleObject(process.Get(), INFINITE);
  }
  DWORD exit_code = 0;
  // A failed read is reported as kRunNoExitCode, the same as not waiting.
  if (!GetExitCodeProcess(process.Get(), &exit_code)) return kRunNoExitCode;
  return static_cast<int32_t>(exit_code);
}

bool OpenWithShell(const char* file, const char* parameters, const char* directory,
                   const char* verb) {
  if (!file || !*file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Cleared first, so a failure that sets no code of its own reports 0 rather than some older
  // error.
  SetLastError(0);
  HINSTANCE result = ShellExecuteA(nullptr, verb, file, parameters, directory, SW_SHOW);
  // ShellExecuteA signals success with a value above 32; anything at or below it is an error.
  if (reinterpret_cast<INT_PTR>(result) <= 32) return false;
  // The shell may leave a code behind even on success, so success clears it, as the header
  // promises.
  SetLastError(0);
  return true;
}

bool OpenWithShellInProgramDirectory(const char* file) {
  return OpenWithShell(file, nullptr, ProgramDirectory().c_str(), nullptr);
}

void SleepMilliseconds(DWORD milliseconds) { Sleep(milliseconds); }

uint32_t TickCount() { return GetTickCount(); }

uint32_t ElapsedSince(uint32_t start) { return ElapsedTicks(GetTickCount(), start); }

}  // namespace qelu
