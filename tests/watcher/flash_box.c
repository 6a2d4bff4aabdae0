/* The harness's test of a box that stands for an instant: shown, its text changed and destroyed
 * again without one message taken in between, as a tiny product's progress dialog may be. Only a
 * watcher that reads the box while it is being shown logs the first text. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", "Flash", WS_POPUP | WS_CAPTION, 0, 0,
                             240, 100, NULL, NULL, instance, NULL);
  if (!box) return 2;
  HWND text = CreateWindowExA(0, "STATIC", "Gone in an instant", WS_CHILD | WS_VISIBLE, 10, 10, 200,
                              20, box, (HMENU)0xFFFF, instance, NULL);
  ShowWindow(box, SW_SHOW);
  SetWindowTextA(text, "Changed at once");
  DestroyWindow(box);
  return 7;
}
