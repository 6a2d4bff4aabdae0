#include "ui/background_geometry.h"

#include <gtest/gtest.h>

namespace qelu {
namespace {

// GetClientRect of a 1024 x 768 window, whose right and bottom the picture code takes as the last
// pixel: the area is 1025 x 769.
constexpr PixelRect kClient{0, 0, 1024, 768};

struct AreaCase {
  const char* Name;
  PixelRect Client;
  uint32_t Percent;
  uint32_t Mode;
  int PictureWidth, PictureHeight;
  PixelRect Expected;
};

TEST(PictureArea, EachModeAndScale) {
  const AreaCase cases[] = {
      {"stretch, whole window", kClient, 100, kStretchToArea, 10, 10, {0, 0, 1024, 768}},
      // 512.5 and 384.5 round away from zero.
      {"stretch, half", kClient, 50, kStretchToArea, 10, 10, {255, 191, 767, 575}},
      {"unknown mode stretches", kClient, 50, 7, 10, 10, {255, 191, 767, 575}},
      {"multiples: 7 times 100 x 100",
       kClient,
       100,
       kStretchMultiples,
       100,
       100,
       {162, 34, 861, 733}},
      {"multiples: once", kClient, 100, kStretchMultiples, 600, 500, {212, 134, 811, 633}},
      // Larger than the area: fitted instead.
      {"multiples too large fits", kClient, 100, kStretchMultiples, 2050, 769, {0, 192, 1024, 575}},
      // Wider than the area's proportions: full width, height re-centred.
      {"fit, wide picture", kClient, 100, kStretchFit, 200, 100, {0, 128, 1024, 639}},
      // Taller: full height, width re-centred.
      {"fit, tall picture", kClient, 100, kStretchFit, 100, 200, {320, 0, 703, 768}},
      {"fit within the scaled area", kClient, 50, kStretchFit, 100, 100, {319, 191, 703, 575}},
      {"beyond 100 percent is the whole window",
       kClient,
       1000,
       kStretchToArea,
       1,
       1,
       {0, 0, 1024, 768}},
  };
  for (const AreaCase& c : cases) {
    EXPECT_EQ(PictureArea(c.Client, c.Percent, c.Mode, c.PictureWidth, c.PictureHeight), c.Expected)
        << c.Name;
  }
}

TEST(PictureTiles, CoverTheClientWithTheLastRowAndColumnClipped) {
  EXPECT_EQ(PictureTiles(kClient, 100, 100), (TileGrid{11, 8}));
  EXPECT_EQ(PictureTiles(kClient, 1025, 769), (TileGrid{1, 1}));
  EXPECT_EQ(PictureTiles(kClient, 1024, 768), (TileGrid{2, 2}));
  EXPECT_EQ(PictureTiles(PixelRect{0, 0, -1, -1}, 10, 10), (TileGrid{0, 0}));
}

struct TitleCase {
  uint8_t Position;
  TitleAlignment Alignment;
  int Top;
};

TEST(LayOutTitle, SevenPositions) {
  // Shadow 2 in a client of right 1024, bottom 768, two lines measuring 80 pixels.
  const TitleCase cases[] = {
      {1, TitleAlignment::kLeft, 1},     {2, TitleAlignment::kCentre, 1},
      {3, TitleAlignment::kRight, 1},    {4, TitleAlignment::kLeft, 685},
      {5, TitleAlignment::kCentre, 685}, {6, TitleAlignment::kRight, 685},
      {7, TitleAlignment::kLeft, 1},     {255, TitleAlignment::kLeft, 1},
  };
  for (const TitleCase& c : cases) {
    const TitleLayout layout = LayOutTitle(c.Position, 2, 1024, 768, 80);
    EXPECT_EQ(layout.Alignment, c.Alignment) << int{c.Position};
    EXPECT_EQ(layout.Top, c.Top) << int{c.Position};
    EXPECT_EQ(layout.AvailableWidth, 1024 - 4 - 4) << int{c.Position};
  }
}

TEST(TitleLineX, AlignsEachLineWithinTheAvailableWidth) {
  const TitleLayout left{TitleAlignment::kLeft, 1000, 1};
  const TitleLayout centre{TitleAlignment::kCentre, 1000, 1};
  const TitleLayout right{TitleAlignment::kRight, 1000, 1};
  EXPECT_EQ(TitleLineX(left, 2, 300), 2);
  EXPECT_EQ(TitleLineX(centre, 2, 300), 352);
  EXPECT_EQ(TitleLineX(centre, 4, 301), 353);
  EXPECT_EQ(TitleLineX(right, 2, 300), 702);
  // A line wider than the room: the arithmetic shift rounds toward minus infinity.
  EXPECT_EQ(TitleLineX(centre, 2, 1001), 1);
}

TEST(TitleFont, FitsAndPixelHeights) {
  EXPECT_TRUE(TitleFits(1, 1020, 1024));
  EXPECT_FALSE(TitleFits(1, 1021, 1024));
  EXPECT_FALSE(TitleFits(0, 1022, 1024));
  EXPECT_EQ(TitlePixelHeight(96, kTitleLargestPoints), 34);
  EXPECT_EQ(TitlePixelHeight(96, 7.0), 9);
  EXPECT_EQ(TitlePixelHeight(120, kTitleSmallestPoints), 10);
}

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

TEST(GradientBands, StepsAddUpToTheBottomColour) {
  // 769 rows (a 768-row client taken as inclusive): 3 rows a band, 256 bands.
  const std::vector<GradientBand> bands = GradientBands(0, 768, Rgb(255, 0, 128), Rgb(0, 255, 0));
  ASSERT_EQ(bands.size(), 256u);
  EXPECT_EQ(bands.front(),
            (GradientBand{0, 3, Rgb(255, 0, 128)}));  // 255 over 256 bands: no step yet
  EXPECT_EQ(bands[255].Top, 765);
  EXPECT_EQ(bands.back().Color, Rgb(0, 255, 0));
  for (size_t i = 1; i < bands.size(); ++i) {
    EXPECT_EQ(bands[i].Top, bands[i - 1].Top + 3);
    EXPECT_LE(bands[i].Color & 0xFF, bands[i - 1].Color & 0xFF);
  }
}

TEST(GradientBands, BandHeightsAndCounts) {
  struct Case {
    int Bottom;
    int BandRows;
    size_t Bands;
  };
  // Rows below 224 get single-row bands; the loop runs while a band starts above the bottom.
  const Case cases[] = {{0, 1, 0}, {1, 1, 1}, {223, 1, 223}, {447, 2, 224}, {2000, 3, 667}};
  for (const Case& c : cases) {
    const std::vector<GradientBand> bands = GradientBands(0, c.Bottom, 0, Rgb(200, 200, 200));
    EXPECT_EQ(bands.size(), c.Bands) << c.Bottom;
    if (!bands.empty()) {
      EXPECT_EQ(bands[0].Height, c.BandRows) << c.Bottom;
    }
  }
}

TEST(GradientBands, NothingForNoRowsAndNoWrapPastTheLastStep) {
  EXPECT_TRUE(GradientBands(0, -1, 0, 0xFFFFFF).empty());
  EXPECT_TRUE(GradientBands(10, 5, 0, 0xFFFFFF).empty());
  // 674 rows: 3 a band, 224 steps, but bands start at every third row below 673: one more band
  // than steps, whose step would go past black.
  const std::vector<GradientBand> bands = GradientBands(0, 673, 0xFFFFFF, 0);
  ASSERT_EQ(bands.size(), 225u);
  EXPECT_EQ(bands[223].Color, 0u);
  EXPECT_EQ(bands[224].Color, 0u);
}

TEST(GradientBands, EqualColoursStayFlat) {
  for (const GradientBand& band : GradientBands(0, 100, Rgb(10, 20, 30), Rgb(10, 20, 30))) {
    EXPECT_EQ(band.Color, Rgb(10, 20, 30));
  }
}

}  // namespace
}  // namespace qelu

namespace qelu {
namespace {

TEST(SplitTextLines, EachKindOfBreakEndsOneLine) {
  struct Case {
    const char* Text;
    std::vector<TextLine> Lines;
  };
  const Case cases[] = {
      {"", {}},
      {"One", {{0, 3}}},
      {"A\r\nB", {{0, 1}, {3, 1}}},
      {"A\n\rB", {{0, 1}, {3, 1}}},
      {"A\rB\nC", {{0, 1}, {2, 1}, {4, 1}}},
      // Two breaks of the same character are two breaks: an empty line between.
      {"A\n\nB", {{0, 1}, {2, 0}, {3, 1}}},
      {"A\r\n\r\nB", {{0, 1}, {3, 0}, {5, 1}}},
      {"Last\r\n", {{0, 4}}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.Text), c.Lines) << c.Text;
}

TEST(IsBlankTitle, OnlySpacesTabsAndBreaks) {
  EXPECT_TRUE(IsBlankTitle(""));
  EXPECT_TRUE(IsBlankTitle(" \t\r\n "));
  EXPECT_FALSE(IsBlankTitle(" x "));
  EXPECT_FALSE(IsBlankTitle("\v"));
}

}  // namespace
}  // namespace qelu
