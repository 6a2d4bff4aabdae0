/*
 * Positions top-level windows by screen size alone. CenterOnScreen shrinks a window to the screen
 * when it is larger. PlaceOnScreen keeps the size and picks one of nine spots, measured against
 * the screen's last pixel column and row.
 */
#include "ui/placement_win32.h"

#include <algorithm>

namespace qelu {

void CenterOnScreen(HWND window) {
  RECT rect;
  if (!GetWindowRect(window, &rect)) return;
  int screen_width = GetSystemMetrics(SM_CXSCREEN);
  int screen_height = GetSystemMetrics(SM_CYSCREEN);
  // A window larger than the screen is cut to the screen's size, so the halves below never go
  // negative.
  int width = std::min<int>(rect.right - rect.left, screen_width);
  int height = std::min<int>(rect.bottom - rect.top, screen_height);
  int x = std::max((screen_width - width) >> 1, 0);
  int y = std::max((screen_height - height) >> 1, 0);
  MoveWindow(window, x, y, width, height, TRUE);
}

void PlaceOnScreen(HWND window, uint32_t position) {
  RECT rect;
  // Positions above 8 return before places is indexed, so index 9 and beyond are never read.
  if (position > 8 || !GetWindowRect(window, &rect)) return;
  // The screen as an inclusive rectangle, like the window's own edges are measured here.
  int right = GetSystemMetrics(SM_CXSCREEN) - 1;
  int bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  // On a 1024-wide screen a 151-wide window gets right = 1023 and x = 511 - 75 = 436.
  int centre_x = right / 2 - width / 2;
  int centre_y = bottom / 2 - height / 2;
  // The far edge is 1023 - 151 + 1 = 873, so the window's right edge meets the screen's width.
  int far_x = right - width + 1;
  int far_y = bottom - height + 1;
  struct Place {
    int X, Y;
  };
  const Place places[9] = {{centre_x, centre_y}, {0, 0},          {centre_x, 0},
                           {far_x, 0},           {0, far_y},      {centre_x, far_y},
                           {far_x, far_y},       {0, centre_y},   {far_x, centre_y}};
  MoveWindow(window, places[position].X, places[position].Y, width, height, TRUE);
}

}  // namespace qelu
