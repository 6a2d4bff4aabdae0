#include "tools/pack/compress/match_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>

#include "tools/pack/compress/stream_writer.h"

namespace qelu::pack {
namespace {

// Records that repeat with small changes at many distances: every position's matches are each
// longer and farther than the one before, in a dearer class of distance bits, and true copies.
TEST(MatchFinder, OffersOneMatchPerClassOfDistanceBits) {
  std::mt19937 random(7);
  std::vector<uint8_t> data;
  const std::vector<uint8_t> record = {'k', 'e', 'y', '=', 0, 0, 0, 0, 0x8B, 0x55, 0xEC, 0x90};
  while (data.size() < 200000) {
    data.insert(data.end(), record.begin(), record.end());
    data[data.size() - 8 + random() % 4] = static_cast<uint8_t>(random() % 4);
    if (random() % 8 == 0) data.push_back(static_cast<uint8_t>(random()));
  }
  MatchFinder finder(data.data(), data.size(), {.Window = 1 << 16, .Depth = 64, .NiceLength = 64});
  BlockMatches block;
  size_t several = 0;
  for (size_t start = 0; start < data.size(); start += 5000) {
    const auto length = static_cast<uint32_t>(std::min<size_t>(5000, data.size() - start));
    finder.FindBlock(start, length, &block);
    ASSERT_EQ(block.First.size(), length + 1);
    for (uint32_t offset = 0; offset < length; ++offset) {
      const size_t position = start + offset;
      const std::span<const Match> matches(block.Matches.data() + block.First[offset],
                                           block.First[offset + 1] - block.First[offset]);
      several += matches.size() > 1;
      for (size_t i = 0; i < matches.size(); ++i) {
        const Match& m = matches[i];
        ASSERT_GE(m.Length, 4u);
        ASSERT_LE(m.Length, m.Distance);
        ASSERT_LE(m.Distance, position);
        ASSERT_TRUE(std::equal(data.begin() + position, data.begin() + position + m.Length,
                               data.begin() + position - m.Distance))
            << position;
        if (i > 0) {
          ASSERT_GT(m.Length, matches[i - 1].Length);
          ASSERT_GT(DistanceBits(m.Distance), DistanceBits(matches[i - 1].Distance));
        }
      }
    }
  }
  EXPECT_GT(several, data.size() / 10);
}

// The parse's shortcut for a distance's bits agrees with the writer at every width's edges.
TEST(DistanceBits, AreTheNumbersBits) {
  for (int width = 0; width <= 30; ++width) {
    for (uint64_t value : {(uint64_t{1} << width) - 1, uint64_t{1} << width}) {
      if (value + 4 > (uint64_t{1} << 30)) continue;
      EXPECT_EQ(DistanceBits(static_cast<uint32_t>(value + 4)), NumberBits(value, 12, 2)) << value;
    }
  }
}

}  // namespace
}  // namespace qelu::pack
