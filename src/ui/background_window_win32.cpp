/*
 * Keeps one appearance record per process, fills it from the archive's settings for the installer
 * or from registry values and a saved bitmap file for the uninstaller, and creates the popup
 * window whose procedure paints from that record. WM_ERASEBKGND lays down the solid colour or
 * vertical gradient and then the picture, and WM_PAINT draws the title over them.
 * RaiseInstallerBackground must set TaskbarText and CoverScreen before CreateMainWindow reads
 * them; colours, title settings and the picture can arrive later through TakeArchiveAppearance.
 * After that, SetDisplayTitle invalidates the window to repaint it. The gradient uses msimg32's
 * GradientFill when it can be found and falls back to solid bands otherwise.
 */
#include "ui/background_window_win32.h"

#include "archive/archive_settings.h"
#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/registry_win32.h"
#include "core/run_win32.h"
#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

using GradientFillFunction = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

// Looked up once: an old system without msimg32 paints the bands instead, for good.
GradientFillFunction SystemGradientFill() {
  // Function-local statics: the library is loaded on the first call only. looked_up stops a failed
  // load or lookup from being retried, so function stays null for the rest of the process.
  static DynamicLibrary library("msimg32.dll");
  static GradientFillFunction function = nullptr;
  static bool looked_up = false;
  if (!looked_up) {
    looked_up = true;
    if (library.Load()) (void)library.Find("GradientFill", function);
  }
  return function;
}

// TRIVERTEX channels are 16 bits wide. Shifting the 8-bit channel left by 8 puts it in the high
// byte, so 255 becomes 0xFF00 and 0 stays 0.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF color) {
  TRIVERTEX vertex{};
  vertex.x = x;
  vertex.y = y;
  vertex.Red = static_cast<COLOR16>(GetRValue(color) << 8);
  vertex.Green = static_cast<COLOR16>(GetGValue(color) << 8);
  vertex.Blue = static_cast<COLOR16>(GetBValue(color) << 8);
  vertex.Alpha = 0;
  return vertex;
}

// The brush is owned by UniqueGdiObject and released on return. FillRect paints the left and top
// edges but not the right and bottom ones.
void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  UniqueGdiObject<HBRUSH> brush(CreateSolidBrush(color));
  FillRect(dc, &rect, brush.Get());
}

// Scales the whole picture, from source (0, 0) over Width by RowCount, into the destination
// rectangle. The packed block's header serves as the BITMAPINFO for its bits.
void StretchPicture(HDC dc, const PackedBitmap& bitmap, int left, int top, int width, int height) {
  StretchDIBits(dc, left, top, width, height, 0, 0, bitmap.Width, bitmap.RowCount(), bitmap.Bits(),
                reinterpret_cast<const BITMAPINFO*>(bitmap.Header()), DIB_RGB_COLORS, SRCCOPY);
}

// Copies the values unchanged; the geometry code treats right and bottom as the last pixel.
PixelRect FromRect(const RECT& r) {
  return PixelRect{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                   static_cast<int>(r.bottom)};
}

LRESULT CALLBACK BackgroundWindowProcedure(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  switch (message) {
    // Returning 1 tells the system the background is erased. The DC arrives in wparam, and the
    // class has no background brush of its own to paint.
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      EraseBackground(reinterpret_cast<HDC>(wparam), client, Background());
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      PaintTitle(dc, client, Background());
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

BackgroundAppearance& Background() {
  static BackgroundAppearance appearance;
  return appearance;
}

HWND CreateMainWindow(HINSTANCE instance) {
  // RegisterClassA would fail for a class that is already registered, so later calls skip it.
  // CS_HREDRAW and CS_VREDRAW repaint the whole window on a resize, because the gradient and the
  // title's placement depend on the size.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA window_class{};
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = BackgroundWindowProcedure;
    window_class.hInstance = instance;
    window_class.lpszClassName = kBackgroundWindowClass;
    if (!RegisterClassA(&window_class)) FatalWithText(kBackgroundWindowFailure);
    registered = true;
  }
  BackgroundAppearance& appearance = Background();
  RECT area{};
  // The work area is only asked for when the window is not covering. If that query fails, the
  // window falls back to covering the screen.
  if (!appearance.CoverScreen && !SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
    appearance.CoverScreen = true;
  }
  // A covering window's normal size is the screen too: where the system restores it (Wine does
  // when no window manager confirms the maximized state), it must not shrink to nothing.
  if (appearance.CoverScreen) {
    area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  // WS_POPUP gives a window with no caption or border, placed exactly over the chosen area.
  HWND window = CreateWindowExA(0, kBackgroundWindowClass, "", WS_POPUP, area.left, area.top,
                                area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                instance, nullptr);
  if (!window) FatalWithText(kBackgroundWindowFailure);
  SetWindowTextA(window, appearance.TaskbarText.c_str());
  ShowWindow(window, SW_HIDE);
  ShowWindow(window, appearance.CoverScreen ? SW_SHOWMAXIMIZED : SW_SHOW);
  SetForegroundWindow(window);
  SetActiveWindow(window);
  // Passing TRUE marks the background for erasing, so the first paint sends WM_ERASEBKGND before
  // WM_PAINT.
  InvalidateRect(window, nullptr, TRUE);
  return window;
}

HWND RaiseInstallerBackground(const ArchiveSettings& settings, HINSTANCE instance) {
  // The no-background flag returns before the record is touched; it takes precedence over the
  // cover flag.
  if (Has(settings.ProductFlags, kFlagNoBackground)) return nullptr;
  BackgroundAppearance& appearance = Background();
  // Set before CreateMainWindow, which reads both values when it titles and sizes the window.
  appearance.TaskbarText = settings.TaskbarText;
  appearance.CoverScreen = Has(settings.ProductFlags, kFlagCoverScreen);
  return CreateMainWindow(instance);
}

// DisplayTitle is left untouched here; it comes through SetDisplayTitle. LoadPackedBitmap's result
// is not checked, and a block that fails to load leaves Bitmap not Present, so no picture is
// drawn.
void TakeArchiveAppearance(const ArchiveSettings& settings) {
  BackgroundAppearance& appearance = Background();
  appearance.TitleColor = settings.TitleColor;
  appearance.TopColor = settings.TopColor;
  appearance.BottomColor = settings.BottomColor;
  appearance.MonoColor = settings.MonoColor;
  appearance.TitleShadow = settings.TitleShadow;
  appearance.TitlePosition = settings.TitlePosition;
  appearance.TitleFont = settings.TitleFont;
  appearance.BitmapSize = settings.BitmapSize;
  appearance.StretchMode = settings.StretchMode;
  const String& bitmap = settings.BackgroundBitmap;
  LoadPackedBitmap(reinterpret_cast<const uint8_t*>(bitmap.c_str()), bitmap.Length(),
                   &appearance.Bitmap);
}

void TakeStoredAppearance(const RegistryKey& key, uint64_t product_flags,
                          const String& uninstall_dir) {
  BackgroundAppearance& appearance = Background();
  // Each read returns its default when the value is missing: the system window and text colours, a
  // shadow of 1, one colour, and no title position.
  appearance.DisplayTitle = key.ReadText("DisplayTitle", "", 0);
  appearance.TitleColor = key.ReadInteger("TitleColor", GetSysColor(COLOR_WINDOWTEXT), 0);
  appearance.TitleShadow = static_cast<uint8_t>(key.ReadInteger("TitleShadow", 1, 0));
  appearance.TopColor = key.ReadInteger("TopColor", GetSysColor(COLOR_WINDOW), 0);
  appearance.BottomColor = key.ReadInteger("BottomColor", 0, 0);
  appearance.MonoColor = key.ReadInteger("MonoColor", 1, 0) != 0;
  appearance.TitlePosition = static_cast<uint8_t>(key.ReadInteger("TitlePosition", 0, 0));
  appearance.TitleFont = key.ReadText("TitleFont", "", 0);
  appearance.TaskbarText = key.ReadText("TaskbarText", "", 0);
  appearance.CoverScreen = Has(product_flags, kFlagCoverScreen);
  // The picture and its values are cleared before the flag check, so a picture from earlier state
  // never survives a call without the flag.
  appearance.Bitmap = PackedBitmap();
  appearance.StretchMode = 0;
  appearance.BitmapSize = 0;
  if (!Has(product_flags, kFlagBackgroundBitmap)) return;
  // The cast keeps only the low byte: a stored 0x103 becomes 3.
  appearance.StretchMode = static_cast<uint8_t>(key.ReadInteger("StretchMode", 0, 0));
  appearance.BitmapSize = static_cast<uint32_t>(key.ReadInteger("BitmapSize", 0, 0));
  DiskFile file;
  String bytes;
  // The file saved by SaveBackgroundBitmap carries a bitmap file header, which LoadBitmapFileBytes
  // takes. A missing or unreadable file leaves Bitmap empty.
  if (file.Open(JoinPath(uninstall_dir, kBackgroundBitmapFileName), kOpenForReading) == FileOk &&
      file.ReadAll(bytes)) {
    LoadBitmapFileBytes(reinterpret_cast<const uint8_t*>(bytes.c_str()), bytes.Length(),
                        &appearance.Bitmap);
  }
}

void SetDisplayTitle(const String& title) {
  Background().DisplayTitle = title;
  // With no run in force, or no window yet, only the record changes; the next paint picks up the
  // title.
  if (Run* run = CurrentRun(); run && run->MainWindow) {
    InvalidateRect(run->MainWindow, nullptr, TRUE);
  }
}

bool SaveBackgroundBitmap(Run& run, const String& directory) {
  const PackedBitmap& bitmap = Background().Bitmap;
  // Both a loaded picture and the product flag are required; without either, no file is written
  // and false is returned.
  if (!bitmap.Present() || !Has(run.ProductFlags, kFlagBackgroundBitmap)) return false;
  const String path = JoinPath(directory, kBackgroundBitmapFileName);
  const String bytes = BitmapFileBytes(bitmap);
  DiskFile file;
  // On failure the path goes into the run's failure report and nothing is listed for removal.
  if (file.Open(path, kOpenForReplacing) != FileOk || !file.Write(bytes.c_str(), bytes.Length())) {
    AppendFailureReport(run.FailureReport, path.c_str());
    return false;
  }
  file.Close();
  // Listing the file only after a successful write and close lets the uninstaller delete exactly
  // what was saved.
  run.Removals.Add(path, UninstallEntryKind::File);
  return true;
}

void FillGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom) {
  GradientFillFunction gradient_fill = SystemGradientFill();
  if (!gradient_fill) {
    FillGradientBands(dc, rect, top, bottom);
    return;
  }
  // One vertex sits at the top-left corner in the top colour and one at the bottom-right in the
  // bottom colour. GRADIENT_RECT joins vertex 0 to vertex 1, and GRADIENT_FILL_RECT_V blends from
  // top to bottom.
  TRIVERTEX vertices[2] = {Vertex(rect.left, rect.top, top),
                           Vertex(rect.right, rect.bottom, bottom)};
  GRADIENT_RECT joined{0, 1};
  gradient_fill(dc, vertices, 2, &joined, 1, GRADIENT_FILL_RECT_V);
}

void FillGradientBands(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom) {
  for (const GradientBand& band : GradientBands(rect.top, rect.bottom, top, bottom)) {
    // right + 1 makes FillRect cover the client's last column, which the client rectangle counts
    // as inclusive. Each band's bottom is exclusive, so Top + Height is where the next band
    // starts.
    const RECT rows{rect.left, band.Top, rect.right + 1, band.Top + band.Height};
    FillSolid(dc, rows, band.Color);
  }
}

void EraseBackground(HDC dc, const RECT& client, const BackgroundAppearance& appearance) {
  // The background is always painted first. The picture is drawn over it only when one is loaded
  // and BitmapSize is non-zero.
  if (appearance.MonoColor) {
    FillSolid(dc, client, appearance.TopColor);
  } else {
    FillGradient(dc, client, appearance.TopColor, appearance.BottomColor);
  }
  if (appearance.Bitmap.Present() && appearance.BitmapSize > 0) {
    DrawBackgroundPicture(dc, client, appearance);
  }
}

void DrawBackgroundPicture(HDC dc, const RECT& client, const BackgroundAppearance& appearance) {
  const PackedBitmap& bitmap = appearance.Bitmap;
  const int width = bitmap.Width;
  const int height = bitmap.RowCount();
  // Tiles keep the picture's own size and start at (0, 0). BitmapSize does not scale them, and the
  // DC clips the last row and column.
  if (appearance.StretchMode == kStretchTile) {
    const TileGrid grid = PictureTiles(FromRect(client), width, height);
    for (int column = 0; column < grid.Columns; ++column) {
      for (int row = 0; row < grid.Rows; ++row) {
        StretchPicture(dc, bitmap, column * width, row * height, width, height);
      }
    }
    return;
  }
  // The other modes, and unknown mode values, get one rectangle from PictureArea scaled by
  // BitmapSize percent.
  const PixelRect area =
      PictureArea(FromRect(client), appearance.BitmapSize, appearance.StretchMode, width, height);
  StretchPicture(dc, bitmap, area.Left, area.Top, area.Width(), area.Height());
}

SIZE MeasureTextLines(HDC dc, const String& text) {
  SIZE total{0, 0};
  for (const TextLine& line : SplitTextLines(text)) {
    // Clears any justification left in the DC before each measurement, so extents are unpadded.
    SetTextJustification(dc, 0, 0);
    SIZE size;
    // A line that cannot be measured adds neither width nor height. Empty text gives {0, 0}.
    if (!GetTextExtentPoint32A(dc, text.c_str() + line.Start, line.Length, &size)) continue;
    if (size.cx > total.cx) total.cx = size.cx;
    total.cy += size.cy;
  }
  return total;
}

void DrawTextLines(HDC dc, const String& text, const TitleLayout& layout, int x_offset, int top,
                   int line_height) {
  int y = top;
  for (const TextLine& line : SplitTextLines(text)) {
    const char* start = text.c_str() + line.Start;
    SetTextJustification(dc, 0, 0);
    SIZE size;
    // A skipped line does not advance y. Each drawn line moves down by line_height, the font's
    // pixel height, rather than by its measured height.
    if (!GetTextExtentPoint32A(dc, start, line.Length, &size)) continue;
    TextOutA(dc, TitleLineX(layout, x_offset, size.cx), y, start, line.Length);
    y += line_height;
  }
}

void PaintTitle(HDC dc, const RECT& client, const BackgroundAppearance& appearance) {
  const String& title = appearance.DisplayTitle;
  // Position 0 means no title; a title of only spaces, tabs and breaks is not drawn either.
  if (appearance.TitlePosition == 0 || IsBlankTitle(title)) return;
  const int dots_per_inch = GetDeviceCaps(dc, LOGPIXELSY);
  UniqueGdiObject<HFONT> font;
  int pixel_height = 0;
  SIZE measured{0, 0};
  // Starts at the largest size and steps down one point at a time. Reset frees the previous
  // round's font, and the font is selected only while measuring and then deselected.
  for (double points = kTitleLargestPoints;; points -= 1.0) {
    pixel_height = TitlePixelHeight(dots_per_inch, points);
    font.Reset(CreateFontA(pixel_height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                           OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0,
                           appearance.TitleFont.c_str()));
    // The smallest size is taken as it comes; the block keeps the last measured height.
    if (points <= kTitleSmallestPoints) break;
    HGDIOBJ previous = SelectObject(dc, font.Get());
    measured = MeasureTextLines(dc, title);
    SelectObject(dc, previous);
    // The first size whose widest line fits, shadow included, ends the search.
    if (TitleFits(appearance.TitleShadow, measured.cx, client.right)) break;
  }
  const TitleLayout layout = LayOutTitle(appearance.TitlePosition, appearance.TitleShadow,
                                         client.right, client.bottom, measured.cy);
  HGDIOBJ previous = SelectObject(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  // The black shadow is drawn first, offset right and down by TitleShadow, and the title is drawn
  // over it at x offset 2. TRANSPARENT lets the gradient show between the glyphs.
  if (appearance.TitleShadow != 0) {
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextLines(dc, title, layout, appearance.TitleShadow + 2,
                  layout.Top + appearance.TitleShadow, pixel_height);
  }
  SetTextColor(dc, appearance.TitleColor);
  DrawTextLines(dc, title, layout, 2, layout.Top, pixel_height);
  // Restores the DC's font before the UniqueGdiObject releases the title font at the end of the
  // scope.
  SelectObject(dc, previous);
}

}  // namespace qelu
