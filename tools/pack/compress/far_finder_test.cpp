#include "tools/pack/compress/far_finder.h"

#include <gtest/gtest.h>

#include <random>

namespace qelu::pack {
namespace {

// A block repeated beyond the match finder's window: the anchors find it soon after it starts, and
// the repeat runs to the block's end; scanning in steps finds what one scan finds.
TEST(FarFinder, FindsRepeatsBeyondTheWindow) {
  std::mt19937 random(11);
  std::vector<uint8_t> data(88000);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
  std::copy(data.begin(), data.begin() + 40000, data.begin() + 48000);
  for (size_t step : {data.size(), size_t{1000}, size_t{1}}) {
    SCOPED_TRACE(step);
    FarFinder finder(data.data(), data.size(), 4096);
    std::vector<FarRepeat> repeats;
    for (size_t end = step; end < data.size() + step; end += step) finder.Scan(end, &repeats);
    ASSERT_EQ(repeats.size(), 1u);
    EXPECT_EQ(repeats[0].Distance, 48000u);
    EXPECT_GE(repeats[0].Start, 48000u);
    EXPECT_LT(repeats[0].Start, 48000u + 100);
    EXPECT_EQ(repeats[0].End, data.size());
  }
}

// Nearer repeats are the match finder's.
TEST(FarFinder, LeavesRepeatsWithinTheWindow) {
  std::mt19937 random(12);
  std::vector<uint8_t> data(20000);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
  std::copy(data.begin(), data.begin() + 5000, data.begin() + 9000);
  FarFinder finder(data.data(), data.size(), 16384);
  std::vector<FarRepeat> repeats;
  finder.Scan(data.size(), &repeats);
  EXPECT_TRUE(repeats.empty());
}

}  // namespace
}  // namespace qelu::pack
