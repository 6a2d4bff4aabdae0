/* The end-to-end tests' eyes in a Wine prefix: one long-lived process per prefix that sets up the
 * desktop (see desktop.c), then runs the programs under test one after another and watches the
 * desktop while each runs: every dialog and message box is logged and answered (see boxes.h).
 *
 *   watcher.exe
 *
 * Standard output says {"ready":true} once the desktop works ({"ready":false,"why":...} if not).
 * Each line of standard input asks for one run:
 *
 *   ANSWERS HEXLOG HEXCOMMANDLINE HEXDIRECTORY
 *
 * HEXLOG is the Windows path of the run's log, HEXDIRECTORY its working directory or "-" (the
 * watcher's own); the command line comes hex-encoded so that it reaches CreateProcessA byte for
 * byte, untouched by the quoting rules of the C runtime's argument parsing. The log gets a line per
 * box, then {"exit":code,"windows":[...],"desktop_process_alive":...}; standard output then says
 * "done". The watcher ends at the end of its input, so it never outlives the harness. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "boxes.h"
#include "desktop.h"
#include "process_windows.h"
#include "show_hook.h"

/* The run being watched, for the notices of show_hook.dll. */
static BoxWatch *current_watch;

static LRESULT CALLBACK notice_procedure(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != SHOW_NOTICE_MESSAGE) return DefWindowProcA(h, message, wparam, lparam);
  if (current_watch) {
    NoteWindowShown((HWND)wparam);
    WatchShownBox(current_watch, (HWND)wparam);
  }
  return 0;
}

/* The window that show_hook.dll finds by its class. */
static int create_notice_window(void) {
  WNDCLASSA notice_class;
  ZeroMemory(&notice_class, sizeof notice_class);
  notice_class.lpfnWndProc = notice_procedure;
  notice_class.hInstance = GetModuleHandleA(NULL);
  notice_class.lpszClassName = SHOW_NOTICE_CLASS;
  /* Message-only: a restart that the program under test asks for ends the processes that own
   * top-level windows, and the watcher must outlive it. */
  return RegisterClassA(&notice_class) &&
         CreateWindowExA(0, SHOW_NOTICE_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                         notice_class.hInstance, NULL) != NULL;
}

/* The show hook of one thread of the program under test, set before that thread runs. */
static HHOOK hook_shown_windows(DWORD thread) {
  static HMODULE library;
  if (!library) library = LoadLibraryA("show_hook.dll");
  HOOKPROC procedure =
      library ? (HOOKPROC)(void (*)(void))GetProcAddress(library, "ShowHookProcedure") : NULL;
  return procedure ? SetWindowsHookExA(WH_CALLWNDPROCRET, procedure, library, thread) : NULL;
}

static char *from_hex(const char *hex) {
  size_t len = strlen(hex);
  char *out = (char *)calloc(len / 2 + 1, 1);
  for (size_t i = 0; out && i + 1 < len; i += 2) {
    char pair[3] = {hex[i], hex[i + 1], 0};
    out[i / 2] = (char)strtoul(pair, NULL, 16);
  }
  return out;
}

static void pump_messages(void) {
  MSG msg;
  while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

static void run(const char *answers, const char *log_path, char *command, const char *directory) {
  FILE *log = fopen(log_path, "wb");
  if (!log) return;
  STARTUPINFOA si;
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  /* Suspended until its windows are traced, so that not even its first window goes unnoticed. */
  if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, CREATE_SUSPENDED, NULL, directory, &si,
                      &pi)) {
    fprintf(log, "{\"error\":%lu}\n", GetLastError());
    fclose(log);
    return;
  }
  TraceProcessWindows(pi.dwProcessId);
  BoxWatch watch = {0};
  watch.log = log;
  watch.log_path = log_path;
  watch.answers = answers;
  current_watch = &watch;
  HHOOK show_hook = hook_shown_windows(pi.dwThreadId);
  if (!show_hook) fprintf(log, "{\"warning\":\"no show hook: error %lu\"}\n", GetLastError());
  ResumeThread(pi.hThread);
  do {
    pump_messages();
    NoteShownWindows();
    WatchBoxesOnce(&watch);
  } while (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 50, QS_ALLINPUT) != WAIT_OBJECT_0);
  pump_messages();
  if (show_hook) UnhookWindowsHookEx(show_hook);
  current_watch = NULL;
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  fprintf(log, "{\"exit\":%lu,\"windows\":", code);
  EndProcessWindowTrace(log);
  fprintf(log, ",\"desktop_process_alive\":%s}\n", DesktopProcessAlive() ? "true" : "false");
  fclose(log);
}

int main(void) {
  char why[256];
  if (SetUpDesktop(why, sizeof why) != 0) {
    printf("{\"ready\":false,\"why\":\"%s\"}\n", why);
    return 1;
  }
  if (!create_notice_window()) {
    printf("{\"ready\":false,\"why\":\"no notice window: error %lu\"}\n", GetLastError());
    return 1;
  }
  printf("{\"ready\":true}\n");
  fflush(stdout);

  static char line[200000];
  while (fgets(line, sizeof line, stdin)) {
    static char answers[4096], log_hex[2048], command_hex[sizeof line], directory_hex[2048];
    if (sscanf(line, "%4095s %2047s %199999s %2047s", answers, log_hex, command_hex,
               directory_hex) != 4) {
      fprintf(stderr, "watcher: cannot read the request %s", line);
      return 2;
    }
    char *log_path = from_hex(log_hex);
    char *command = from_hex(command_hex);
    char *directory = strcmp(directory_hex, "-") == 0 ? NULL : from_hex(directory_hex);
    run(answers, log_path, command, directory);
    free(log_path);
    free(command);
    free(directory);
    printf("done\n");
    fflush(stdout);
  }
  return 0;
}
