/*
 * Tests placement on real popup windows at the actual screen size. Expected edges are worked out
 * from the same formulas that placement uses. Each window starts off-centre, so a moved window
 * shows up as a changed position and one left alone keeps its starting one.
 */
#include "ui/placement_win32.h"

#include <gtest/gtest.h>

#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

RECT WindowRect(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

UniqueWindow PopupAt(int x, int y, int width, int height) {
  return UniqueWindow(CreateWindowExA(0, "STATIC", "", WS_POPUP, x, y, width, height, nullptr,
                                      nullptr, nullptr, nullptr));
}

struct ScreenSize {
  // The members are read when the struct is made, so expectations follow the screen the test runs
  // on.
  int Width = GetSystemMetrics(SM_CXSCREEN);
  int Height = GetSystemMetrics(SM_CYSCREEN);
};

TEST(CenterOnScreen, CentresAndKeepsTheWindowOnTheScreen) {
  const ScreenSize screen;
  struct Case {
    int Width, Height;
    int ExpectedWidth, ExpectedHeight;
  } cases[] = {
      {201, 100, 201, 100},
      {screen.Width + 50, 80, screen.Width, 80},
      {120, screen.Height * 2, 120, screen.Height},
  };
  for (const Case& c : cases) {
    // Every window starts at (7, 9), off the centre.
    UniqueWindow window = PopupAt(7, 9, c.Width, c.Height);
    ASSERT_TRUE(window);
    CenterOnScreen(window.Get());
    const RECT rect = WindowRect(window.Get());
    EXPECT_EQ(rect.right - rect.left, c.ExpectedWidth);
    EXPECT_EQ(rect.bottom - rect.top, c.ExpectedHeight);
    EXPECT_EQ(rect.left, (screen.Width - c.ExpectedWidth) >> 1);
    EXPECT_EQ(rect.top, (screen.Height - c.ExpectedHeight) >> 1);
  }
}

TEST(PlaceOnScreen, NinePlacesAndNoneBeyond) {
  const ScreenSize screen;
  const int width = 151, height = 67;
  // Where the left and top edges go along each axis: at 0, centred, or against the far edge.
  enum Along { kStart, kMiddle, kEnd, kStays };
  // This mirrors PlaceOnScreen's arithmetic. The middle uses the last pixel, (size - 1) / 2, and
  // the far edge screen size minus window size.
  auto edge = [](Along along, int screen_size, int size, int original) {
    switch (along) {
      case kStart:
        return 0;
      case kMiddle:
        return (screen_size - 1) / 2 - size / 2;
      case kEnd:
        return screen_size - size;
      case kStays:
        return original;
    }
    return -1;
  };
  struct Case {
    uint32_t Position;
    Along X, Y;
  } cases[] = {
      {0, kMiddle, kMiddle},
      {1, kStart, kStart},
      {2, kMiddle, kStart},
      {3, kEnd, kStart},
      {4, kStart, kEnd},
      {5, kMiddle, kEnd},
      {6, kEnd, kEnd},
      {7, kStart, kMiddle},
      {8, kEnd, kMiddle},
      {9, kStays, kStays},
      {0xFFFFFFFF, kStays, kStays},
  };
  for (const Case& c : cases) {
    UniqueWindow window = PopupAt(13, 17, width, height);
    ASSERT_TRUE(window);
    PlaceOnScreen(window.Get(), c.Position);
    const RECT rect = WindowRect(window.Get());
    EXPECT_EQ(rect.left, edge(c.X, screen.Width, width, 13)) << c.Position;
    EXPECT_EQ(rect.top, edge(c.Y, screen.Height, height, 17)) << c.Position;
    // The size never changes, whatever the position.
    EXPECT_EQ(rect.right - rect.left, width) << c.Position;
    EXPECT_EQ(rect.bottom - rect.top, height) << c.Position;
  }
}

}  // namespace
}  // namespace qelu
