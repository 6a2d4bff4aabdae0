/* Loaded into the program under test by the watcher's thread hook: tells the watcher of every
 * top-level window the moment it is shown, and waits until the watcher has read it. A dialog that
 * stands for less time than a polling interval (the progress dialog of a tiny product) is seen
 * all the same, and whole: its texts are read before the program can change or destroy it. */
#include <windows.h>

#include "show_hook.h"

__declspec(dllexport) LRESULT CALLBACK ShowHookProcedure(int code, WPARAM wparam, LPARAM lparam) {
  const CWPRETSTRUCT *message = (const CWPRETSTRUCT *)lparam;
  if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGED &&
      (((const WINDOWPOS *)message->lParam)->flags & SWP_SHOWWINDOW) &&
      GetAncestor(message->hwnd, GA_PARENT) == GetDesktopWindow()) {
    HWND watcher = FindWindowA(SHOW_NOTICE_CLASS, NULL);
    DWORD_PTR ignored;
    /* While this thread waits here it still answers what the watcher asks of its windows. */
    if (watcher)
      SendMessageTimeoutA(watcher, SHOW_NOTICE_MESSAGE, (WPARAM)message->hwnd, 0, SMTO_NORMAL,
                          SHOW_NOTICE_TIMEOUT_MS, &ignored);
  }
  return CallNextHookEx(NULL, code, wparam, lparam);
}
