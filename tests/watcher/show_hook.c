/* Loaded into the program under test by the watcher's thread hook: tells the watcher of every
 * top-level window the moment it is shown, and waits until the watcher has read it. A dialog that
 * stands for less time than a polling interval (the progress dialog of a tiny product) is seen
 * all the same, and whole: its texts are read before the program can change or destroy it. Only
 * dialogs and message boxes are reported: the program never waits for the watcher over the other
 * windows it shows (an input method's, say). */
#include <string.h>
#include <windows.h>

#include "show_hook.h"

static int is_shown_box(const CWPRETSTRUCT *message) {
  char cls[16] = "";
  return message->message == WM_WINDOWPOSCHANGED &&
         (((const WINDOWPOS *)message->lParam)->flags & SWP_SHOWWINDOW) &&
         GetAncestor(message->hwnd, GA_PARENT) == GetDesktopWindow() &&
         GetClassNameA(message->hwnd, cls, sizeof cls) && strcmp(cls, "#32770") == 0;
}

__declspec(dllexport) LRESULT CALLBACK ShowHookProcedure(int code, WPARAM wparam, LPARAM lparam) {
  const CWPRETSTRUCT *message = (const CWPRETSTRUCT *)lparam;
  if (code == HC_ACTION && is_shown_box(message)) {
    HWND watcher = FindWindowExA(HWND_MESSAGE, NULL, SHOW_NOTICE_CLASS, NULL);
    DWORD_PTR ignored;
    /* While this thread waits here it still answers what the watcher asks of its windows. A
     * watcher that holds another box for a screenshot takes no notice: this one is left to its
     * next look rather than stopping the program until then. */
    if (watcher)
      SendMessageTimeoutA(watcher, SHOW_NOTICE_MESSAGE, (WPARAM)message->hwnd, 0,
                          SMTO_NORMAL | SMTO_ABORTIFHUNG, SHOW_NOTICE_TIMEOUT_MS, &ignored);
  }
  return CallNextHookEx(NULL, code, wparam, lparam);
}
