/*
 * Checks ArchiveChecksum against worked sums, its seed for null or non-positive lengths, and a
 * plain word-by-word recomputation for lengths 0 to 100.
 */
#include "core/checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace qelu {
namespace {

// The checksum's starting value, which empty, null and non-positive inputs give back unchanged.
constexpr uint32_t kSeed = 0x79E2BC9D;

TEST(ArchiveChecksum, KnownValues) {
  struct Case {
    std::vector<uint8_t> Bytes;
    uint32_t Sum;
  };
  // Each tail byte counts sign-extended and the length is added last: abc gives 97+98+99+3 = 297
  // (0x129) over the seed, and a trailing 0x80 counts as -128.
  const Case cases[] = {
      {{}, kSeed},
      {{0xFF}, kSeed},  // -1 for the byte, +1 for the length
      {{'a', 'b', 'c'}, 0x79E2BDC6},
      {{0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00}, kSeed + 1 + 2 + 8},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x80}, kSeed + 0xFFFFFFFF - 128 + 5},
      {{0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x7F}, kSeed + 127 + 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArchiveChecksum(c.Bytes.data(), static_cast<int64_t>(c.Bytes.size())), c.Sum)
        << c.Bytes.size() << " bytes";
  }
}

TEST(ArchiveChecksum, NullOrNonPositiveLengthGivesTheSeed) {
  const uint8_t byte = 7;
  EXPECT_EQ(ArchiveChecksum(nullptr, 10), kSeed);
  EXPECT_EQ(ArchiveChecksum(&byte, 0), kSeed);
  EXPECT_EQ(ArchiveChecksum(&byte, -1), kSeed);
}

// Every length up to a few words past the unrolled loop, against the plain definition.
TEST(ArchiveChecksum, MatchesWordByWordDefinition) {
  // A fixed seed makes the bytes, and so any failure, the same on each run.
  std::mt19937 random(1);
  std::vector<uint8_t> bytes(100);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  for (size_t length = 0; length <= bytes.size(); ++length) {
    uint32_t expected = kSeed;
    size_t i = 0;
    for (; i + 4 <= length; i += 4) {
      expected += bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t{bytes[i + 3]} << 24;
    }
    // Tail bytes count as signed, as in the checksum.
    for (; i < length; ++i) expected += static_cast<uint32_t>(static_cast<int8_t>(bytes[i]));
    expected += static_cast<uint32_t>(length);
    EXPECT_EQ(ArchiveChecksum(bytes.data(), static_cast<int64_t>(length)), expected) << length;
  }
}

}  // namespace
}  // namespace qelu
