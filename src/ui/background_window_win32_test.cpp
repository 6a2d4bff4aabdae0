/*
 * Checks the painting functions pixel by pixel on a 32-bit DIB section selected into a memory DC.
 * It also checks real window creation, the loading of the installer's and uninstaller's
 * appearance, and the saving of the picture. Canvas starts every pixel at the marker RGB(1, 2, 3),
 * so untouched areas can be counted. BackgroundWindowTest saves and restores the process-wide
 * appearance record and the system work area around each window test, because both are shared.
 * StoredAppearanceTest adds a per-process registry key under HKCU and a scratch directory.
 */
#include "ui/background_window_win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "archive/archive_settings.h"
#include "core/death_test_support_win32.h"
#include "core/disk_file_win32.h"
#include "core/file_test_support_win32.h"
#include "core/registry_win32.h"
#include "core/run_win32.h"
#include "ui/bitmaps_test_support.h"

namespace qelu {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A 32-bit top-down DIB section selected into a memory DC, whose pixels the test reads directly.
class Canvas {
 public:
  // A negative biHeight makes the section top-down, so pixel (x, y) is at index y * width + x with
  // row 0 at the top.
  Canvas(int width, int height) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    pixels_ = static_cast<uint32_t*>(bits);
    // The previous bitmap is kept so the destructor can reselect it, which frees the section from
    // the DC before both are destroyed.
    previous_ = SelectObject(dc_.Get(), bitmap_.Get());
    Fill(RGB(1, 2, 3));
  }
  ~Canvas() { SelectObject(dc_.Get(), previous_); }

  HDC Dc() const { return dc_.Get(); }
  // GetClientRect's values for a window of this size.
  RECT Client() const { return RECT{0, 0, width_, height_}; }
  // GdiFlush makes batched GDI drawing reach the bits before they are read. A 32-bit pixel reads
  // as 0x00RRGGBB, while COLORREF is 0x00BBGGRR, so the channels are swapped back with RGB.
  COLORREF At(int x, int y) const {
    GdiFlush();
    const uint32_t p = pixels_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  void Fill(COLORREF color) {
    const RECT all = Client();
    UniqueGdiObject<HBRUSH> brush(CreateSolidBrush(color));
    FillRect(Dc(), &all, brush.Get());
  }
  // Pixels of color inside [left, right) x [top, bottom).
  int Count(COLORREF color, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) n += At(x, y) == color;
    }
    return n;
  }

 private:
  int width_;
  int height_;
  UniqueCreatedDc dc_;
  UniqueGdiObject<HBITMAP> bitmap_;
  uint32_t* pixels_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// Each channel may differ by up to tolerance, because the expected colours are interpolated.
bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// At row 128 of 256, halfway down, red and green are near (250 + 0) / 2 = 125. Red must never rise
// moving down a column, and each sampled row must match across its width, as a vertical gradient
// gives.
TEST(FillGradient, RunsFromTheTopColourToTheBottomColour) {
  Canvas canvas(64, 256);
  FillGradient(canvas.Dc(), canvas.Client(), RGB(250, 0, 100), RGB(0, 250, 100));
  EXPECT_TRUE(Near(canvas.At(0, 0), RGB(250, 0, 100), 2)) << std::hex << canvas.At(0, 0);
  EXPECT_TRUE(Near(canvas.At(63, 255), RGB(0, 250, 100), 2)) << std::hex << canvas.At(63, 255);
  EXPECT_TRUE(Near(canvas.At(32, 128), RGB(125, 125, 100), 3)) << std::hex << canvas.At(32, 128);
  for (int y = 1; y < 256; ++y)
    EXPECT_LE(GetRValue(canvas.At(10, y)), GetRValue(canvas.At(10, y - 1)));
  // Each row is one colour.
  for (int y = 0; y < 256; y += 17) EXPECT_EQ(canvas.At(0, y), canvas.At(63, y));
}

// Client bottom 500 is taken as inclusive, giving 501 rows. That yields 2-row bands, matching
// GradientBands' own result for the same bounds. Checking columns 0 and 39 shows the fill reaches
// the last column. y stays below 500 because the canvas has only 500 rows.
TEST(FillGradientBands, PaintsEachBandInItsColourAcrossTheWholeWidth) {
  Canvas canvas(40, 500);
  const RECT client = canvas.Client();
  FillGradientBands(canvas.Dc(), client, RGB(200, 100, 0), RGB(0, 100, 200));
  const std::vector<GradientBand> bands = GradientBands(0, 500, RGB(200, 100, 0), RGB(0, 100, 200));
  ASSERT_EQ(bands[0].Height, 2);
  for (const GradientBand& band : bands) {
    for (int y = band.Top; y < band.Top + band.Height && y < 500; ++y) {
      ASSERT_EQ(canvas.At(0, y), band.Color) << y;
      ASSERT_EQ(canvas.At(39, y), band.Color) << y;
    }
  }
  // 200 over 250 bands: the first band takes no step yet.
  EXPECT_EQ(canvas.At(0, 0), RGB(200, 100, 0));
  // The second band starts at row 2, one step in: red 200 to 199 and blue 0 to 1.
  EXPECT_EQ(canvas.At(0, 2), RGB(199, 100, 1));
  EXPECT_EQ(canvas.At(0, 499), RGB(0, 100, 200));
}

// Bottom -1 gives no bands, so all 64 pixels keep the marker.
TEST(FillGradientBands, AnEmptyClientPaintsNothing) {
  Canvas canvas(8, 8);
  FillGradientBands(canvas.Dc(), RECT{0, 0, 8, -1}, kRed, kBlue);
  EXPECT_EQ(canvas.Count(RGB(1, 2, 3), 0, 0, 8, 8), 64);
}

// MonoColor uses TopColor alone, so every one of the 30 * 300 pixels must have it.
TEST(EraseBackground, EqualColoursFillFlat) {
  Canvas canvas(30, 300);
  BackgroundAppearance appearance;
  appearance.TopColor = appearance.BottomColor = RGB(12, 34, 56);
  appearance.MonoColor = true;
  EraseBackground(canvas.Dc(), canvas.Client(), appearance);
  EXPECT_EQ(canvas.Count(RGB(12, 34, 56), 0, 0, 30, 300), 30 * 300);
}

// A 4 x 2 picture: red left half, blue right half on the top row; green, yellow below.
PackedBitmap Quadrants() {
  // The test helper builds a 4 x 2 24-bit picture block. EXPECT_TRUE inside the helper reports a
  // failed load in whichever test uses it.
  const std::vector<uint8_t> block = test::Picture24(4, 2, [](int x, int y) {
    if (y == 0) return x < 2 ? kRed : kBlue;
    return x < 2 ? kGreen : kYellow;
  });
  PackedBitmap bitmap;
  EXPECT_TRUE(LoadPackedBitmap(block.data(), block.size(), &bitmap));
  return bitmap;
}

struct PictureCase {
  const char* Name;
  uint32_t Mode;
  uint32_t Percent;
  PixelRect Drawn;  // where the picture lands (inclusive)
};

// Canvas 199 x 99 is 200 x 100 inclusive. At 50 percent the area is 100 x 50, centred at 49 to 148
// and 24 to 73. At 60 percent, fitting 4:2 gives 120 x 60, at 39 to 158 and 19 to 78. The
// picture's 2:1 shape equals the area's, so fit and multiples (50 times 4 x 2) both fill the whole
// client.
TEST(DrawBackgroundPicture, EachStretchModeFillsItsRectangle) {
  // Client 199 x 99 (taken as 200 x 100 inclusive).
  const PictureCase cases[] = {
      {"stretch", kStretchToArea, 100, {0, 0, 199, 99}},
      {"stretch, half", kStretchToArea, 50, {49, 24, 148, 73}},
      {"fit", kStretchFit, 100, {0, 0, 199, 99}},
      {"multiples", kStretchMultiples, 100, {0, 0, 199, 99}},
      {"fit, 60 percent", kStretchFit, 60, {39, 19, 158, 78}},
  };
  for (const PictureCase& c : cases) {
    Canvas canvas(199, 99);
    BackgroundAppearance appearance;
    appearance.Bitmap = Quadrants();
    appearance.StretchMode = c.Mode;
    appearance.BitmapSize = c.Percent;
    DrawBackgroundPicture(canvas.Dc(), canvas.Client(), appearance);
    const PixelRect r = c.Drawn;
    const int mid_x = r.Left + r.Width() / 2;
    const int mid_y = r.Top + r.Height() / 2;
    EXPECT_EQ(canvas.At(r.Left + 1, r.Top + 1), kRed) << c.Name;
    // Right and bottom are clamped to 198 and 98, the canvas's last column and row, before
    // stepping one pixel inside.
    EXPECT_EQ(canvas.At(std::min(r.Right, 198) - 1, r.Top + 1), kBlue) << c.Name;
    EXPECT_EQ(canvas.At(r.Left + 1, std::min(r.Bottom, 98) - 1), kGreen) << c.Name;
    EXPECT_EQ(canvas.At(std::min(r.Right, 198) - 1, std::min(r.Bottom, 98) - 1), kYellow) << c.Name;
    // Two pixels either side of the middle land in the top-left red quadrant and the bottom-right
    // yellow one.
    EXPECT_EQ(canvas.At(mid_x - 2, mid_y - 2), kRed) << c.Name;
    EXPECT_EQ(canvas.At(mid_x + 2, mid_y + 2), kYellow) << c.Name;
    // Just outside the drawn rectangle the marker must remain, where there is room outside.
    if (r.Left > 0) {
      EXPECT_EQ(canvas.At(r.Left - 1, mid_y), RGB(1, 2, 3)) << c.Name;
    }
    if (r.Top > 0) {
      EXPECT_EQ(canvas.At(mid_x, r.Top - 1), RGB(1, 2, 3)) << c.Name;
    }
  }
}

// The inclusive client is 31 x 21. The largest whole factor for 4 x 2 is 7, giving 28 x 14,
// centred at (1, 3). The red quarter, 2 x 1, becomes 14 x 7 = 98 pixels. The last yellow pixel is
// (1 + 27, 3 + 13) = (28, 16).
TEST(DrawBackgroundPicture, MultiplesEnlargeByAWholeFactorAndTilesCoverTheClient) {
  Canvas canvas(30, 20);
  BackgroundAppearance appearance;
  appearance.Bitmap = Quadrants();
  appearance.BitmapSize = 100;
  appearance.StretchMode = kStretchMultiples;
  DrawBackgroundPicture(canvas.Dc(), canvas.Client(), appearance);
  // 31 x 21 inclusive: 7 times enlarged is 28 x 14, at (1, 3).
  EXPECT_EQ(canvas.Count(kRed, 0, 0, 30, 20), 14 * 7);
  EXPECT_EQ(canvas.At(1, 3), kRed);
  EXPECT_EQ(canvas.At(0, 3), RGB(1, 2, 3));
  EXPECT_EQ(canvas.At(28, 16), kYellow);
  EXPECT_EQ(canvas.At(29, 16), RGB(1, 2, 3));

  // DrawBackgroundPicture is called directly here, so BitmapSize only has to be set, not large.
  // The marker is refilled so that any uncovered pixel would show.
  appearance.StretchMode = kStretchTile;
  appearance.BitmapSize = 1;  // tiles keep the picture's own size
  canvas.Fill(RGB(1, 2, 3));
  DrawBackgroundPicture(canvas.Dc(), canvas.Client(), appearance);
  EXPECT_EQ(canvas.Count(RGB(1, 2, 3), 0, 0, 30, 20), 0);
  // Tiles repeat every 4 columns from x = 0, so each column multiple of 4 starts red on row 0. Row
  // 19 is odd, so it is the picture's bottom row: column x + 3 is yellow, and at x = 28, where x +
  // 3 is off the canvas, column 28 starts a tile and is green.
  for (int x = 0; x < 30; x += 4) {
    EXPECT_EQ(canvas.At(x, 0), kRed) << x;
    EXPECT_EQ(canvas.At(x + 3 < 30 ? x + 3 : x, 19), x + 3 < 30 ? kYellow : kGreen) << x;
  }
}

// BitmapSize is still 0, so no picture is drawn and all 400 pixels stay green.
TEST(EraseBackground, NoPictureAtSizeZeroOrWhenItCannotBeDrawn) {
  Canvas canvas(20, 20);
  BackgroundAppearance appearance;
  appearance.MonoColor = true;
  appearance.TopColor = kGreen;
  appearance.Bitmap = Quadrants();
  appearance.StretchMode = kStretchToArea;
  EraseBackground(canvas.Dc(), canvas.Client(), appearance);
  EXPECT_EQ(canvas.Count(kGreen, 0, 0, 20, 20), 400);

  appearance.BitmapSize = 100;
  EraseBackground(canvas.Dc(), canvas.Client(), appearance);
  EXPECT_EQ(canvas.At(2, 2), kRed);

  // A block whose last row is missing never reaches the picture.
  std::vector<uint8_t> block(appearance.Bitmap.Header(),
                             appearance.Bitmap.Header() + appearance.Bitmap.Bytes.Length() - 1);
  EXPECT_FALSE(LoadPackedBitmap(block.data(), block.size(), &appearance.Bitmap));
  EraseBackground(canvas.Dc(), canvas.Client(), appearance);
  EXPECT_EQ(canvas.Count(kGreen, 0, 0, 20, 20), 400);
}

// White text in Tahoma on whichever background each test fills.
BackgroundAppearance Titled(const char* title, uint8_t position, uint8_t shadow) {
  BackgroundAppearance appearance;
  appearance.DisplayTitle = title;
  appearance.TitlePosition = position;
  appearance.TitleShadow = shadow;
  appearance.TitleColor = RGB(255, 255, 255);
  appearance.TitleFont = "Tahoma";
  return appearance;
}

// The bounding box of the pixels of color.
PixelRect Extent(const Canvas& canvas, COLORREF color, int width, int height) {
  // Starts inverted, with Left at width and Right at -1, so a colour that is never found leaves
  // Right at -1. The tests assert against that.
  PixelRect r{width, height, -1, -1};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (canvas.At(x, y) != color) continue;
      r.Left = std::min(r.Left, x);
      r.Top = std::min(r.Top, y);
      r.Right = std::max(r.Right, x);
      r.Bottom = std::max(r.Bottom, y);
    }
  }
  return r;
}

// The navy fill keeps the white text and black shadow apart from the background. With shadow 3 the
// available width is 600 - 5 - 5 = 590, so a centred title's middle is near 590 / 2 + 2 = 297.
TEST(PaintTitle, EachPositionPlacesTheTitleWithItsShadow) {
  constexpr int kWidth = 600;
  constexpr int kHeight = 200;
  struct Case {
    uint8_t Position;
    bool RightHalf;  // where the title's pixels are
    bool BottomHalf;
  };
  const Case cases[] = {{1, false, false}, {2, false, false}, {3, true, false},
                        {4, false, true},  {5, false, true},  {6, true, true}};
  for (const Case& c : cases) {
    Canvas canvas(kWidth, kHeight);
    canvas.Fill(RGB(0, 0, 128));
    PaintTitle(canvas.Dc(), canvas.Client(), Titled("Title", c.Position, 3));
    const PixelRect text = Extent(canvas, RGB(255, 255, 255), kWidth, kHeight);
    const PixelRect shadow = Extent(canvas, RGB(0, 0, 0), kWidth, kHeight);
    ASSERT_GE(text.Right, 0) << int{c.Position};
    ASSERT_GE(shadow.Right, 0) << int{c.Position};
    // The shadow lies 3 pixels right of and below the text.
    EXPECT_EQ(shadow.Right, text.Right + 3) << int{c.Position};
    EXPECT_EQ(shadow.Bottom, text.Bottom + 3) << int{c.Position};
    EXPECT_EQ(text.Left >= kWidth / 2, c.RightHalf) << int{c.Position};
    EXPECT_EQ(text.Top >= kHeight / 2, c.BottomHalf) << int{c.Position};
    if (c.Position == 2 || c.Position == 5) {
      const int middle = (text.Left + text.Right) / 2;
      EXPECT_NEAR(middle, (kWidth - 10) / 2 + 2, 4) << int{c.Position};
    }
  }
}

// Position 0, a title of only blanks and breaks, and an empty title each leave all 100 * 50 marker
// pixels untouched.
TEST(PaintTitle, NothingWithoutAPositionOrForABlankTitle) {
  for (const BackgroundAppearance& appearance :
       {Titled("Title", 0, 1), Titled(" \t\r\n", 1, 1), Titled("", 5, 1)}) {
    Canvas canvas(100, 50);
    PaintTitle(canvas.Dc(), canvas.Client(), appearance);
    EXPECT_EQ(canvas.Count(RGB(1, 2, 3), 0, 0, 100, 50), 5000);
  }
}

// With shadow 0 no black pass runs. The marker background is not black, so any black pixel would
// come from a shadow.
TEST(PaintTitle, NoShadowDrawsTheTitleOnceInItsColour) {
  Canvas canvas(300, 60);
  PaintTitle(canvas.Dc(), canvas.Client(), Titled("Title", 1, 0));
  EXPECT_GT(canvas.Count(RGB(255, 255, 255), 0, 0, 300, 60), 0);
  EXPECT_EQ(canvas.Count(RGB(0, 0, 0), 0, 0, 300, 60), 0);
}

// The rightmost white pixel must fall inside the 300-pixel canvas. The title is then measured at
// 26 points to show that a smaller size was chosen.
TEST(PaintTitle, ATooWideTitleShrinksUntilItFits) {
  Canvas canvas(300, 100);
  const String long_title("A title that cannot fit at twenty-six points");
  PaintTitle(canvas.Dc(), canvas.Client(), Titled(long_title.c_str(), 1, 1));
  const PixelRect text = Extent(canvas, RGB(255, 255, 255), 300, 100);
  ASSERT_GE(text.Right, 0);
  EXPECT_LT(text.Right + 1, 300);
  // At 26 points the same title is much wider than the window.
  const int dpi = GetDeviceCaps(canvas.Dc(), LOGPIXELSY);
  UniqueGdiObject<HFONT> font(CreateFontA(TitlePixelHeight(dpi, 26.0), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                          DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                          PROOF_QUALITY, 0, "Tahoma"));
  HGDIOBJ previous = SelectObject(canvas.Dc(), font.Get());
  EXPECT_GT(MeasureTextLines(canvas.Dc(), long_title).cx, 300);
  SelectObject(canvas.Dc(), previous);
}

// Widths take the widest line and heights add up. "\n\r" counts as one break and a trailing "\r"
// adds no line, so the third text measures the same as the second.
TEST(MeasureTextLines, WidestLineAndSumOfHeights) {
  Canvas canvas(10, 10);
  const SIZE one = MeasureTextLines(canvas.Dc(), "Wide line here");
  const SIZE narrow = MeasureTextLines(canvas.Dc(), "ab");
  const SIZE two = MeasureTextLines(canvas.Dc(), "ab\r\nWide line here");
  EXPECT_EQ(two.cx, one.cx);
  EXPECT_EQ(two.cy, one.cy + narrow.cy);
  EXPECT_EQ(MeasureTextLines(canvas.Dc(), "ab\n\rWide line here\r").cy, two.cy);
}

// Shadow 2 leaves 400 - 4 - 4 = 392 pixels, so centred lines sit about 392 / 2 + 2 = 198. The
// white extent spans both lines, and its middle still lands there because each line is centred.
TEST(PaintTitle, TwoLinesAtBottomCentreEndAboveTheShadowAndBothCentred) {
  Canvas canvas(400, 200);
  canvas.Fill(RGB(0, 0, 128));
  PaintTitle(canvas.Dc(), canvas.Client(), Titled("Wide first line\r\nab", 5, 2));
  const PixelRect shadow = Extent(canvas, RGB(0, 0, 0), 400, 200);
  ASSERT_GE(shadow.Bottom, 0);
  // The block's cell ends one pixel plus the shadow above the client bottom; glyphs sit inside.
  EXPECT_LE(shadow.Bottom, 200 - 1);
  EXPECT_GT(shadow.Bottom, 200 - 40);
  // The short second line sits in the middle.
  const PixelRect second = Extent(canvas, RGB(255, 255, 255), 400, 200);
  EXPECT_NEAR((second.Left + second.Right) / 2, (400 - 8) / 2 + 2, 4);
}

// The windows made here stay within a work area smaller than the screen. None is maximized: under
// Wine without a window manager, maximizing a popup ends the process with an X error (BadWindow
// from an unmap of the desktop process's window), so the cover-screen road is left to Windows.
constexpr RECT kTestWorkArea{0, 0, 640, 480};

// This changes the work area for the whole system, so the fixture restores the saved value in
// TearDown.
void UseTestWorkArea() {
  RECT area = kTestWorkArea;
  SystemParametersInfoA(SPI_SETWORKAREA, 0, &area, 0);
}

class BackgroundWindowTest : public ::testing::Test {
 protected:
  // A copy of the shared record is kept so that each test's changes are undone in TearDown.
  void SetUp() override {
    saved_ = Background();
    run_.Instance = GetModuleHandleA(nullptr);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &saved_work_area_, 0);
    UseTestWorkArea();
  }
  // The window is destroyed and its messages pumped before the record is restored, so no late
  // paint reads a half-restored record.
  void TearDown() override {
    if (run_.MainWindow) DestroyWindow(run_.MainWindow);
    PumpMessages();
    Background() = saved_;
    SystemParametersInfoA(SPI_SETWORKAREA, 0, &saved_work_area_, 0);
  }

  RECT saved_work_area_{};

  BackgroundAppearance saved_;
  qelu::Run run_;
  // Declared after run_ so it is constructed from it. It makes run_ the run in force, which
  // SetDisplayTitle looks up.
  ScopedRun scoped_{run_};
};

// With ProductFlags 0 the window is not covering. The zeroed class record leaves no background
// brush and no cursor, and only CS_HREDRAW and CS_VREDRAW are set.
TEST_F(BackgroundWindowTest, TheInstallerRaisesAPopupOfItsClassWithTheTaskbarText) {
  ArchiveSettings settings;
  settings.TaskbarText = "Widget Setup";
  run_.MainWindow = RaiseInstallerBackground(settings, run_.Instance);
  ASSERT_NE(run_.MainWindow, nullptr);
  char text[64] = "";
  GetWindowTextA(run_.MainWindow, text, sizeof text);
  EXPECT_STREQ(text, "Widget Setup");
  char class_name[64] = "";
  GetClassNameA(run_.MainWindow, class_name, sizeof class_name);
  EXPECT_STREQ(class_name, "QEL Window Class");
  EXPECT_EQ(GetWindowLongA(run_.MainWindow, GWL_STYLE) & (WS_POPUP | WS_CAPTION), WS_POPUP);
  EXPECT_TRUE(IsWindowVisible(run_.MainWindow));
  EXPECT_FALSE(Background().CoverScreen);
  const UINT class_style = GetClassLongA(run_.MainWindow, GCL_STYLE);
  EXPECT_EQ(class_style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(GetClassLongPtrA(run_.MainWindow, GCLP_HBRBACKGROUND), 0u);
  EXPECT_EQ(GetClassLongPtrA(run_.MainWindow, GCLP_HCURSOR), 0u);
}

// Without the cover flag the window's rectangle is exactly the 640 x 480 test work area, and it is
// not maximized.
TEST_F(BackgroundWindowTest, WithoutTheCoverFlagItTakesTheWorkArea) {
  ArchiveSettings settings;
  run_.MainWindow = RaiseInstallerBackground(settings, run_.Instance);
  ASSERT_NE(run_.MainWindow, nullptr);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  RECT window{};
  GetWindowRect(run_.MainWindow, &window);
  EXPECT_EQ(window.left, work.left);
  EXPECT_EQ(window.top, work.top);
  EXPECT_EQ(window.right, work.right);
  EXPECT_EQ(window.bottom, work.bottom);
  EXPECT_FALSE(IsZoomed(run_.MainWindow));
}

TEST_F(BackgroundWindowTest, NoWindowWhenTheFlagsAskForNone) {
  ArchiveSettings settings;
  settings.ProductFlags = kFlagNoBackground | kFlagCoverScreen;
  EXPECT_EQ(RaiseInstallerBackground(settings, run_.Instance), nullptr);
}

// TakeArchiveAppearance leaves the title empty until SetDisplayTitle sets it. The invalidation
// puts the whole window in the update region, and UpdateWindow's synchronous paint empties it. The
// bottom-right pixel then shows the mono colour, and yellow title pixels appear within the
// top-left 120 x 40 for position 1.
TEST_F(BackgroundWindowTest, TheWindowPaintsItsAppearanceAndRepaintsANewTitle) {
  ArchiveSettings settings;
  run_.MainWindow = RaiseInstallerBackground(settings, run_.Instance);
  ASSERT_NE(run_.MainWindow, nullptr);
  settings.TopColor = settings.BottomColor = RGB(0, 128, 0);
  settings.MonoColor = true;
  settings.TitlePosition = 1;
  settings.TitleShadow = 0;
  settings.TitleColor = RGB(255, 255, 0);
  TakeArchiveAppearance(settings);
  EXPECT_TRUE(Background().DisplayTitle.IsEmpty());
  SetDisplayTitle("Widget");
  EXPECT_EQ(Background().DisplayTitle, "Widget");
  // The update region holds the whole window until it is painted.
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(run_.MainWindow, &update, FALSE));
  UpdateWindow(run_.MainWindow);
  EXPECT_FALSE(GetUpdateRect(run_.MainWindow, &update, FALSE));
  RECT client;
  GetClientRect(run_.MainWindow, &client);
  const UniqueWindowDc window_dc(WindowDc{run_.MainWindow, GetDC(run_.MainWindow)});
  HDC dc = window_dc.Get().Dc;
  EXPECT_EQ(GetPixel(dc, client.right - 2, client.bottom - 2), RGB(0, 128, 0));
  int title_pixels = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) title_pixels += GetPixel(dc, x, y) == RGB(255, 255, 0);
  }
  EXPECT_GT(title_pixels, 0);
}

// A loadable 3 x 3 picture is taken with its size and mode. The same block less one byte leaves no
// picture.
TEST_F(BackgroundWindowTest, TheArchivePictureIsTakenOnlyWhenItCanBeDrawn) {
  ArchiveSettings settings;
  settings.BitmapSize = 40;
  settings.StretchMode = kStretchFit;
  const std::vector<uint8_t> block = test::Picture24(3, 3, [](int, int) { return kBlue; });
  settings.BackgroundBitmap.Assign(reinterpret_cast<const char*>(block.data()), block.size());
  TakeArchiveAppearance(settings);
  EXPECT_TRUE(Background().Bitmap.Present());
  EXPECT_EQ(Background().BitmapSize, 40u);
  EXPECT_EQ(Background().StretchMode, static_cast<uint32_t>(kStretchFit));
  settings.BackgroundBitmap.Truncate(settings.BackgroundBitmap.Length() - 1);
  TakeArchiveAppearance(settings);
  EXPECT_FALSE(Background().Bitmap.Present());
}

TEST(BackgroundWindowDeathTest, AWindowThatCannotBeMadeEndsTheRunWithTheFatalText) {
  // Runs in a child process whose fatal sink prints the text and exits with 1. The first call
  // registers the class. The second, with an instance that does not own the class, makes
  // CreateWindowExA fail. The expected text escapes its dots for the regular expression.
  EXPECT_EXIT(
      {
        SetFatalSink(PrintFatalTextAndExit);
        UseTestWorkArea();
        Background().CoverScreen = false;
        DestroyWindow(CreateMainWindow(GetModuleHandleA(nullptr)));
        // The class belongs to this module: no window of it for another.
        CreateMainWindow(reinterpret_cast<HINSTANCE>(0x7AB00000));
      },
      testing::ExitedWithCode(1),
      "fatal text=Failed to create the installer's window\\.  Please reboot your machine and "
      "try again\\.");
}

class StoredAppearanceTest : public BackgroundWindowTest {
 protected:
  void SetUp() override {
    BackgroundWindowTest::SetUp();
    // The process id keeps concurrent test processes on separate keys. Requiring kCreated
    // guarantees the key starts with no values.
    key_path_ = String::Formatted("Software\\QELU Tests\\Background %lu", GetCurrentProcessId());
    ASSERT_EQ(key_.OpenOrCreate(HKEY_CURRENT_USER, key_path_.c_str(), 0),
              RegistryOpenResult::kCreated);
  }
  // Closes and deletes the key before the base TearDown restores the record and work area.
  void TearDown() override {
    key_.CloseAll();
    (void)RegistryKey::DeleteKeyByPath(HKEY_CURRENT_USER, key_path_, 0);
    BackgroundWindowTest::TearDown();
  }

  String key_path_;
  RegistryKey key_;
  ScratchDirectory dir_;
};

// The flag asks for the picture, but the scratch directory holds no file, so Bitmap stays empty.
// The cover flag is absent, so CoverScreen is false.
TEST_F(StoredAppearanceTest, MissingValuesTakeTheUninstallerDefaults) {
  TakeStoredAppearance(key_, kFlagBackgroundBitmap, dir_.Path());
  const BackgroundAppearance& a = Background();
  EXPECT_EQ(a.DisplayTitle, "");
  EXPECT_EQ(a.TitleColor, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(a.TitleShadow, 1);
  EXPECT_EQ(a.TopColor, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(a.BottomColor, 0u);
  EXPECT_TRUE(a.MonoColor);
  EXPECT_EQ(a.TitlePosition, 0);
  EXPECT_EQ(a.TitleFont, "");
  EXPECT_EQ(a.TaskbarText, "");
  EXPECT_EQ(a.StretchMode, 0u);
  EXPECT_EQ(a.BitmapSize, 0u);
  EXPECT_FALSE(a.CoverScreen);
  EXPECT_FALSE(a.Bitmap.Present());
}

TEST_F(StoredAppearanceTest, TheSavedPictureAndStoredValuesPaintTheUninstaller) {
  // The installation saves its picture for the uninstaller...
  const std::vector<uint8_t> block =
      test::Picture24(5, 2, [](int x, int) { return x < 2 ? kRed : kGreen; });
  ASSERT_TRUE(LoadPackedBitmap(block.data(), block.size(), &Background().Bitmap));
  run_.ProductFlags = kFlagBackgroundBitmap;
  ASSERT_TRUE(SaveBackgroundBitmap(run_, dir_.Path()));
  const String saved = dir_ / "Installer Background.BMP";
  EXPECT_NE(run_.Removals.Text().Find(saved.c_str()), -1);
  DiskFile file;
  String bytes;
  ASSERT_EQ(file.Open(saved, kOpenForReading), FileOk);
  ASSERT_TRUE(file.ReadAll(bytes));
  // The saved file is the packed block plus a 14-byte file header beginning with "BM".
  EXPECT_EQ(bytes.Length(), static_cast<int>(block.size()) + 14);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  file.Close();

  // ...and the uninstaller reads it back with the stored values.
  Background() = BackgroundAppearance();
  ASSERT_TRUE(key_.WriteText("DisplayTitle", "Widget", 0));
  ASSERT_TRUE(key_.WriteInteger("TitleColor", RGB(1, 2, 3), 0));
  ASSERT_TRUE(key_.WriteInteger("TitleShadow", 4, 0));
  ASSERT_TRUE(key_.WriteInteger("TopColor", RGB(9, 8, 7), 0));
  ASSERT_TRUE(key_.WriteInteger("BottomColor", RGB(6, 5, 4), 0));
  ASSERT_TRUE(key_.WriteInteger("MonoColor", 0, 0));
  ASSERT_TRUE(key_.WriteInteger("TitlePosition", 5, 0));
  ASSERT_TRUE(key_.WriteText("TitleFont", "Arial", 0));
  ASSERT_TRUE(key_.WriteText("TaskbarText", "Remove Widget", 0));
  // 0x103 checks that only the low byte is kept in StretchMode.
  ASSERT_TRUE(key_.WriteInteger("StretchMode", 0x103, 0));
  ASSERT_TRUE(key_.WriteInteger("BitmapSize", 75, 0));
  TakeStoredAppearance(key_, kFlagBackgroundBitmap | kFlagCoverScreen, dir_.Path());
  const BackgroundAppearance& a = Background();
  EXPECT_EQ(a.DisplayTitle, "Widget");
  EXPECT_EQ(a.TitleColor, RGB(1, 2, 3));
  EXPECT_EQ(a.TitleShadow, 4);
  EXPECT_EQ(a.TopColor, RGB(9, 8, 7));
  EXPECT_EQ(a.BottomColor, RGB(6, 5, 4));
  EXPECT_FALSE(a.MonoColor);
  EXPECT_EQ(a.TitlePosition, 5);
  EXPECT_EQ(a.TitleFont, "Arial");
  EXPECT_EQ(a.TaskbarText, "Remove Widget");
  EXPECT_EQ(a.StretchMode, 3u);  // the low byte
  EXPECT_EQ(a.BitmapSize, 75u);
  EXPECT_TRUE(a.CoverScreen);
  ASSERT_TRUE(a.Bitmap.Present());
  EXPECT_EQ(a.Bitmap.Width, 5);
  EXPECT_EQ(a.Bitmap.Bytes.Length(), static_cast<int>(block.size()));

  // Without the picture flag neither the file nor its values are read.
  TakeStoredAppearance(key_, 0, dir_.Path());
  EXPECT_FALSE(Background().Bitmap.Present());
  EXPECT_EQ(Background().BitmapSize, 0u);
}

// No picture means no file even with the flag. A picture without the flag writes nothing and lists
// nothing for removal. A directory that does not exist fails the open, and its path appears in the
// failure report.
TEST_F(StoredAppearanceTest, NoFileWithoutAPictureOrTheFlagAndAFailedSaveIsReported) {
  run_.ProductFlags = kFlagBackgroundBitmap;
  EXPECT_FALSE(SaveBackgroundBitmap(run_, dir_.Path()));
  const std::vector<uint8_t> block = test::Picture24(1, 1, [](int, int) { return kRed; });
  ASSERT_TRUE(LoadPackedBitmap(block.data(), block.size(), &Background().Bitmap));
  run_.ProductFlags = 0;
  EXPECT_FALSE(SaveBackgroundBitmap(run_, dir_.Path()));
  EXPECT_EQ(GetFileAttributesA((dir_ / "Installer Background.BMP").c_str()),
            INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(run_.Removals.Text().IsEmpty());
  run_.ProductFlags = kFlagBackgroundBitmap;
  EXPECT_FALSE(SaveBackgroundBitmap(run_, dir_ / "missing folder"));
  EXPECT_NE(run_.FailureReport.Find("missing folder"), -1);
}

}  // namespace
}  // namespace qelu
