/* Why the watcher sets up the desktop itself, once, and outlives every program it runs.
 *
 * The first process that needs a window on a desktop without a desktop window starts
 * "explorer.exe /desktop" and waits at most 10 s for it (Wine's limit). Explorer creates the
 * desktop window and assigns it the display driver. When the wait runs out first, the waiting
 * process has the desktop window made bare, with no display driver, and on that desktop no program
 * can create a window any more: MessageBoxA returns 0 at once and the stub ends with exit code 1
 * and no box (WINEDEBUG=err+winediag says "nodrv_CreateWindow Application tried to create a
 * window, but no driver could be loaded"). Under qemu's user-mode emulator on a loaded machine a
 * process start took up to 15 s (explorer's, traced with +timestamp), so a run now and then missed
 * its box; holding explorer stopped for 13 s after its start reproduces the miss every time, and
 * so does a desktop process that cannot start at all.
 *
 * Explorer itself always dies under the emulator a second after setting up the desktop (its RPC
 * server thread gets a signal that Wine reports as an illegal instruction in ntdll). That is
 * harmless: the desktop window outlives it as long as some process keeps the desktop open.
 *
 * So the watcher starts explorer itself and waits for it without a limit (the harness bounds the
 * whole start), checks that a window can be created, and keeps the desktop open for all the runs:
 * no program under test ever waits for a desktop process. */
#include "desktop.h"

#include <stdio.h>
#include <windows.h>

static BOOL CALLBACK note_window(HWND h, LPARAM found) {
  *(int *)found = 1;
  return FALSE;
}

/* Asks the server for the desktop's windows without making user32 start explorer. */
static int desktop_has_windows(void) {
  int found = 0;
  EnumDesktopWindows(GetThreadDesktop(GetCurrentThreadId()), note_window, (LPARAM)&found);
  return found;
}

static void start_desktop_process(void) {
  char command[] = "C:\\windows\\system32\\explorer.exe /desktop";
  STARTUPINFOA si;
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, "C:\\windows\\system32", &si, &pi))
    return;
  /* Idle means its message loop runs, after the desktop window is made; ending counts too. */
  WaitForInputIdle(pi.hProcess, INFINITE);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

int SetUpDesktop(char *why, size_t why_size) {
  if (!desktop_has_windows()) start_desktop_process();
  HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
  if (!probe) {
    snprintf(why, why_size,
             "no window can be created on the desktop (error %lu): its desktop window has no "
             "display driver",
             GetLastError());
    return 1;
  }
  DestroyWindow(probe);
  return 0;
}

int DesktopProcessAlive(void) {
  DWORD pid = 0;
  GetWindowThreadProcessId(GetDesktopWindow(), &pid);
  if (!pid) return 0; /* the desktop window was left without a thread when its process ended */
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!process) return 0;
  int alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return alive;
}
