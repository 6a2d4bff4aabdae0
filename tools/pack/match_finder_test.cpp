#include "tools/pack/match_finder.h"

#include <gtest/gtest.h>

#include <random>

namespace qelu {
namespace {

// A block repeated beyond the tree's window: the anchors find it soon after it starts, and from
// there every position offers the copy to the block's end.
TEST(MatchFinder, FindsRepeatsBeyondTheTreesWindow) {
  std::mt19937 random(11);
  std::vector<uint8_t> data(88000);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
  std::copy(data.begin(), data.begin() + 40000, data.begin() + 48000);
  MatchFinder finder(data.data(), data.size(), {.Window = 4096, .Depth = 12, .NiceLength = 48});
  size_t first_far = 0;
  std::vector<Match> matches;
  for (size_t position = 0; position < data.size(); ++position) {
    matches.clear();
    finder.Find(position, &matches);
    const bool far = !matches.empty() && matches.back().Distance == 48000;
    if (position < 48000) {
      ASSERT_FALSE(far) << position;
    } else if (far && first_far == 0) {
      first_far = position;
    }
    if (first_far != 0 && data.size() - position >= 4) {
      ASSERT_TRUE(far) << position;
      EXPECT_EQ(matches.back().Length, data.size() - position) << position;
    }
  }
  EXPECT_GE(first_far, 48000u);
  EXPECT_LT(first_far, 48000u + 100);
}

}  // namespace
}  // namespace qelu
