#pragma once
// Where the background window puts its picture and its title, and the colours of the bands that
// paint its gradient where the system has no gradient call. Pure arithmetic, so that every
// rectangle and colour can be checked without a screen.
#include <cstdint>
#include <vector>

#include "core/string.h"

namespace qelu {

// A rectangle whose right and bottom are the last pixel inside it.
struct PixelRect {
  int Left = 0;
  int Top = 0;
  int Right = -1;
  int Bottom = -1;
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
  bool operator==(const PixelRect&) const = default;
};

enum StretchModes : uint32_t {
  kStretchToArea = 0,
  kStretchFit = 1,
  kStretchMultiples = 2,
  kStretchTile = 3
};

// The rectangle a picture of picture_width x picture_height is stretched into, for every mode but
// tiling: the client rectangle scaled by percent (1 to 100) and centred, then fitted with the
// picture's proportions (mode 1) or to a whole multiple of its size (mode 2). client holds the
// values that GetClientRect gives, taken as inclusive.
PixelRect PictureArea(const PixelRect& client, uint32_t percent, uint32_t mode, int picture_width,
                      int picture_height);

// How many tiles of the picture's own size cover the client rectangle (taken as inclusive).
struct TileGrid {
  int Columns = 0;
  int Rows = 0;
  bool operator==(const TileGrid&) const = default;
};
TileGrid PictureTiles(const PixelRect& client, int picture_width, int picture_height);

// The lines of a multi-line text: a CR, an LF, or a CR LF or LF CR pair ends a line, and is not
// part of it.
struct TextLine {
  int Start = 0;
  int Length = 0;
  bool operator==(const TextLine&) const = default;
};
std::vector<TextLine> SplitTextLines(const String& text);
// Nothing but spaces, tabs and line breaks: no title is drawn.
bool IsBlankTitle(const String& text);

// The title's block: where its lines start and how they align.
enum class TitleAlignment { kLeft, kCentre, kRight };
struct TitleLayout {
  TitleAlignment Alignment = TitleAlignment::kLeft;
  int AvailableWidth = 0;
  int Top = 0;
  bool operator==(const TitleLayout&) const = default;
};
// position is 1 to 6 (other values are laid out as 1); client_right and client_bottom as
// GetClientRect gives them; text_height is the measured height of all lines.
TitleLayout LayOutTitle(uint8_t position, uint8_t shadow, int client_right, int client_bottom,
                        int text_height);
// The x of one line of line_width pixels.
int TitleLineX(const TitleLayout& layout, int x_offset, int line_width);
// Whether a title measured at text_width pixels fits at the font size being tried.
bool TitleFits(uint8_t shadow, int text_width, int client_right);

inline constexpr double kTitleLargestPoints = 26.0;
inline constexpr double kTitleSmallestPoints = 6.0;
// The font's pixel height at points for a display of dots_per_inch, truncated toward zero.
int TitlePixelHeight(int dots_per_inch, double points);

// One horizontal band of the gradient: rows [Top, Top + Height) in Color (0x00BBGGRR).
struct GradientBand {
  int Top = 0;
  int Height = 0;
  uint32_t Color = 0;
  bool operator==(const GradientBand&) const = default;
};
// The bands that paint a vertical gradient from top_color to bottom_color over the rows top to
// bottom (inclusive, as a client rectangle's values are taken): 1 to 3 rows each, the first
// already one step away from top_color. None for a height of zero or less.
std::vector<GradientBand> GradientBands(int top, int bottom, uint32_t top_color,
                                        uint32_t bottom_color);

}  // namespace qelu
