#pragma once
// Where the installer's dialogs appear: centred, or at one of the nine places an archive may ask
// for the progress dialog.
#include <windows.h>

#include <cstdint>

namespace qelu {

// Centres window on the screen, its size limited to the screen's, never above or left of it.
void CenterOnScreen(HWND window);

// Moves window to position 0 (centre), 1 to 8 (the corners and edge middles, clockwise from the
// top left: top-left, top, top-right, bottom-left, bottom, bottom-right, left, right); any other
// value leaves it where it is. The size never changes.
void PlaceOnScreen(HWND window, uint32_t position);

}  // namespace qelu
