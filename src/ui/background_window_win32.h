#pragma once
// The background window: a borderless window over the desktop that paints a vertical two-colour
// gradient (or one colour), optionally a picture, and the product title with an optional shadow.
// It is the run's MainWindow, the owner of boxes and dialogs while no progress dialog exists.
// The installer takes its appearance from the archive's settings, the uninstaller from the values
// the installation stored under the product's Uninstall key; both paint alike.
#include <windows.h>

#include <cstdint>

#include "core/product_flags.h"
#include "core/run_win32.h"
#include "core/string.h"
#include "ui/background_geometry.h"
#include "ui/packed_bitmap.h"

namespace qelu {

class RegistryKey;
struct ArchiveSettings;

inline constexpr char kBackgroundWindowClass[] = "QEL Window Class";
inline constexpr char kBackgroundWindowFailure[] =
    "Failed to create the installer's window.  Please reboot your machine and try again.";

// What the window paints; one record per process, which the window procedure reads.
struct BackgroundAppearance {
  String DisplayTitle;
  COLORREF TitleColor = 0;
  COLORREF TopColor = 0;
  COLORREF BottomColor = 0;
  bool MonoColor = false;     // TopColor only
  uint8_t TitleShadow = 1;    // offset right and down in pixels; 0: none
  uint8_t TitlePosition = 0;  // 0 none; 1 to 6 top/bottom and left/centre/right; others as 1
  String TitleFont = "Times New Roman Bold Italic";
  String TaskbarText;
  PackedBitmap Bitmap;
  uint32_t BitmapSize = 0;  // percent of the window the picture may use; 0: no picture
  uint32_t StretchMode = kStretchMultiples;
  bool CoverScreen = true;  // maximized rather than sized to the work area
};

// The process's record.
BackgroundAppearance& Background();

// Registers the window class on the first call, creates, titles and shows the window and returns
// it. A window that cannot be made ends the process through the fatal path.
HWND CreateMainWindow(HINSTANCE instance);

// The installer, once ProductFlags and TaskbarText are read: the window with those (the colours
// and title follow with the rest of the settings), or null when ProductFlags asks for none.
HWND RaiseInstallerBackground(const ArchiveSettings& settings, HINSTANCE instance);
// The installer, once every setting is read: colours, title settings and the picture. A picture
// that cannot be drawn safely is left out.
void TakeArchiveAppearance(const ArchiveSettings& settings);
// The uninstaller: the appearance stored under the product's Uninstall key (key open on it), with
// the defaults of a missing value, and the picture saved in uninstall_dir when product_flags asks
// for it.
void TakeStoredAppearance(const RegistryKey& key, uint64_t product_flags,
                          const String& uninstall_dir);

// Sets the title and repaints the run's MainWindow (a title sink, so it finds the run in force).
void SetDisplayTitle(const String& title);

// When the run's ProductFlags keep the picture for the uninstaller and one is loaded: saves it as
// "Installer Background.BMP" in directory and lists it for removal by the uninstaller; a failure
// becomes a paragraph of the run's failure report. Returns whether the file was written.
bool SaveBackgroundBitmap(Run& run, const String& directory);

// Painting, for the window procedure and its tests. rect holds GetClientRect's values.
void FillGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);
// The gradient in bands of solid colour, as FillGradient paints it where msimg32 has no
// GradientFill.
void FillGradientBands(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);
void EraseBackground(HDC dc, const RECT& client, const BackgroundAppearance& appearance);
void DrawBackgroundPicture(HDC dc, const RECT& client, const BackgroundAppearance& appearance);
void PaintTitle(HDC dc, const RECT& client, const BackgroundAppearance& appearance);

// A multi-line text in the DC's font: the widest line and the sum of the line heights.
SIZE MeasureTextLines(HDC dc, const String& text);
// Draws each line aligned by layout from x_offset, starting at top and moving down by
// line_height; a line that cannot be measured is skipped.
void DrawTextLines(HDC dc, const String& text, const TitleLayout& layout, int x_offset, int top,
                   int line_height);

}  // namespace qelu
