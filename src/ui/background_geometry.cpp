#include "ui/background_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace qelu {
namespace {

constexpr int kRowsPerBandDivisor = 224;
constexpr int kMaxBandRows = 3;

// A size scaled by percent, rounded to the nearest pixel with halves away from zero.
int ScaledSize(int size, uint32_t percent) {
  // A stored value beyond the whole window (the uninstaller reads it from the registry) means the
  // whole window.
  const int64_t hundredths = int64_t{size} * std::min<uint32_t>(percent, 100);
  const int64_t rounded = (std::llabs(hundredths) + 50) / 100;
  return static_cast<int>(hundredths < 0 ? -rounded : rounded);
}

// The rectangle of width x height centred in area, as the scaling step centres it.
PixelRect CentredIn(const PixelRect& area, int width, int height) {
  PixelRect r;
  r.Left = (area.Left + area.Right - width) / 2;
  r.Top = (area.Top + area.Bottom - height) / 2;
  r.Right = r.Left + width - 1;
  r.Bottom = r.Top + height - 1;
  return r;
}

// Keeps the picture's proportions: the side that would overflow is shortened and re-centred.
PixelRect FitProportions(PixelRect area, int picture_width, int picture_height) {
  if (picture_width <= 0 || picture_height <= 0) return area;
  const int64_t width = area.Width();
  const int64_t height = area.Height();
  if (width * picture_height < height * picture_width) {
    const int new_height = static_cast<int>(int64_t{picture_height} * width / picture_width);
    area.Top = (area.Top + area.Bottom - new_height + 1) >> 1;
    area.Bottom = area.Top + new_height - 1;
  } else {
    const int new_width = static_cast<int>(int64_t{picture_width} * height / picture_height);
    area.Left = (area.Left + area.Right - new_width + 1) >> 1;
    area.Right = area.Left + new_width - 1;
  }
  return area;
}

// Steps one colour component across the bands so that the steps add up exactly to delta.
class ComponentStepper {
 public:
  ComponentStepper(int delta, int steps)
      : quotient_(delta / steps),
        remainder_(std::abs(delta % steps)),
        carry_(delta < 0 ? -1 : 1),
        steps_(steps) {}
  int Next() {
    accumulator_ += remainder_;
    if (accumulator_ < steps_) return quotient_;
    accumulator_ -= steps_;
    return quotient_ + carry_;
  }

 private:
  int quotient_;
  int remainder_;
  int carry_;
  int steps_;
  int accumulator_ = 0;
};

int Component(uint32_t color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

}  // namespace

PixelRect PictureArea(const PixelRect& client, uint32_t percent, uint32_t mode, int picture_width,
                      int picture_height) {
  const PixelRect area =
      CentredIn(client, ScaledSize(client.Width(), percent), ScaledSize(client.Height(), percent));
  switch (mode) {
    case kStretchFit:
      return FitProportions(area, picture_width, picture_height);
    case kStretchMultiples: {
      if (picture_width <= 0 || picture_height <= 0) return area;
      const int n = std::min(area.Width() / picture_width, area.Height() / picture_height);
      if (n < 1) return FitProportions(area, picture_width, picture_height);
      return CentredIn(area, picture_width * n, picture_height * n);
    }
    default:
      return area;
  }
}

TileGrid PictureTiles(const PixelRect& client, int picture_width, int picture_height) {
  TileGrid grid;
  if (picture_width <= 0 || picture_height <= 0) return grid;
  grid.Columns = std::max(0, (client.Width() + picture_width - 1) / picture_width);
  grid.Rows = std::max(0, (client.Height() + picture_height - 1) / picture_height);
  return grid;
}

std::vector<TextLine> SplitTextLines(const String& text) {
  std::vector<TextLine> lines;
  const char* p = text.c_str();
  const int length = text.Length();
  int start = 0;
  for (int i = 0; i < length; ++i) {
    if (p[i] != '\r' && p[i] != '\n') continue;
    lines.push_back({start, i - start});
    // The other character of a CR LF or LF CR pair belongs to the same break.
    if (i + 1 < length && (p[i + 1] == '\r' || p[i + 1] == '\n') && p[i + 1] != p[i]) ++i;
    start = i + 1;
  }
  if (start < length) lines.push_back({start, length - start});
  return lines;
}

bool IsBlankTitle(const String& text) {
  for (int i = 0; i < text.Length(); ++i) {
    const char c = text[i];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

TitleLayout LayOutTitle(uint8_t position, uint8_t shadow, int client_right, int client_bottom,
                        int text_height) {
  TitleLayout layout;
  layout.AvailableWidth = client_right - 2 * shadow - 4;
  switch (position) {
    case 2:
    case 5:
      layout.Alignment = TitleAlignment::kCentre;
      break;
    case 3:
    case 6:
      layout.Alignment = TitleAlignment::kRight;
      break;
    default:
      layout.Alignment = TitleAlignment::kLeft;
  }
  const bool bottom = position >= 4 && position <= 6;
  layout.Top = bottom ? client_bottom - shadow - text_height - 1 : 1;
  return layout;
}

int TitleLineX(const TitleLayout& layout, int x_offset, int line_width) {
  switch (layout.Alignment) {
    case TitleAlignment::kCentre:
      return x_offset + ((layout.AvailableWidth - line_width) >> 1);
    case TitleAlignment::kRight:
      return x_offset + layout.AvailableWidth - line_width;
    default:
      return x_offset;
  }
}

bool TitleFits(uint8_t shadow, int text_width, int client_right) {
  return shadow + text_width + 2 < client_right;
}

int TitlePixelHeight(int dots_per_inch, double points) {
  return static_cast<int>(dots_per_inch * points / 72);
}

std::vector<GradientBand> GradientBands(int top, int bottom, uint32_t top_color,
                                        uint32_t bottom_color) {
  std::vector<GradientBand> bands;
  const int height = bottom - top + 1;
  if (height <= 0) return bands;
  const int band_rows = std::clamp(height / kRowsPerBandDivisor, 1, kMaxBandRows);
  const int count = height / band_rows;
  constexpr int kShifts[3] = {0, 8, 16};
  ComponentStepper steppers[3] = {{Component(top_color, 0) - Component(bottom_color, 0), count},
                                  {Component(top_color, 8) - Component(bottom_color, 8), count},
                                  {Component(top_color, 16) - Component(bottom_color, 16), count}};
  int color[3] = {Component(top_color, 0), Component(top_color, 8), Component(top_color, 16)};
  for (int y = top; y < bottom; y += band_rows) {
    uint32_t packed = 0;
    for (int c = 0; c < 3; ++c) {
      color[c] -= steppers[c].Next();
      // A band past the last step (the rows do not divide evenly) would step beyond the bottom
      // colour; a component outside 0..255 would wrap into another colour.
      packed |= static_cast<uint32_t>(std::clamp(color[c], 0, 255)) << kShifts[c];
    }
    bands.push_back({y, band_rows, packed});
  }
  return bands;
}

}  // namespace qelu
