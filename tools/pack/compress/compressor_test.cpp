#include "tools/pack/compress/compressor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/codec.h"

namespace qelu::pack {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Random(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes b(size);
  for (uint8_t& x : b) x = static_cast<uint8_t>(random());
  return b;
}

// Words drawn from a small vocabulary with a skewed choice, as prose repeats itself.
Bytes Text(size_t size) {
  static const char* const kWords[] = {
      "the",  "program", "license", "software", "you",  "of",      "to",     "and",  "a",  "in",
      "work", "any",     "this",    "that",     "copy", "covered", "source", "code", "or", "under"};
  std::mt19937 random(3);
  std::string text;
  while (text.size() < size) {
    const uint32_t r = random() % 400;
    text += kWords[(r * r) / 8000];
    text += random() % 11 == 0 ? ".\r\n" : " ";
  }
  text.resize(size);
  return Bytes(text.begin(), text.end());
}

// Records with small counters, pointers into a table and padding, like code and data sections.
Bytes Binary(size_t size) {
  std::mt19937 random(5);
  Bytes b;
  for (uint32_t record = 0; b.size() < size; ++record) {
    const uint32_t pointer = 0x10001000 + 4 * (random() % 64);
    const uint32_t opcode = 0x8B55u + static_cast<uint32_t>(random() % 3);
    for (uint32_t v : {record, pointer, opcode, 0u}) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    if (random() % 16 == 0) b.insert(b.end(), random() % 40, 0xCC);
  }
  b.resize(size);
  return b;
}

Bytes Repeat(const std::string& pattern, size_t size) {
  Bytes b;
  while (b.size() < size) b.insert(b.end(), pattern.begin(), pattern.end());
  b.resize(size);
  return b;
}

// A random block, 600 kB of zeros, then the block again: only a copy from blocks of the parse
// before makes it small.
Bytes FarRepeat() {
  Bytes b = Random(20000, 8);
  const Bytes first(b);
  b.resize(b.size() + 600000);
  b.insert(b.end(), first.begin(), first.end());
  return b;
}

Bytes Mixed() {
  Bytes b = Text(30000);
  for (const Bytes& part : {Binary(40000), Bytes(3000, 0), Random(5000, 2), Text(20000)}) {
    b.insert(b.end(), part.begin(), part.end());
  }
  return b;
}

Bytes RoundTrip(const Bytes& input, CompressionLevel level, size_t* compressed_size) {
  const Bytes stream = Compress(input.data(), input.size(), level);
  *compressed_size = stream.size();
  ByteBuffer out;
  const DecompressError error =
      Decompress(stream.data(), static_cast<int64_t>(stream.size()), &out);
  EXPECT_EQ(error, DecompressError::kNone) << DecompressErrorName(error);
  return Bytes(out.Data.get(), out.Data.get() + out.Size);
}

struct Sample {
  const char* Name;
  Bytes Data;
  size_t Largest;  // the stream's size may not exceed this
};

std::vector<Sample> Samples() {
  std::vector<Sample> samples = {
      {"empty", {}, 8},
      {"one byte", {0x42}, 8 + 2},
      {"three bytes", {1, 2, 3}, 8 + 4},
      {"zeros", Bytes(300000, 0), 8 + 5 * 10},  // a byte run per parse block of 32 Ki
      {"period 2", Repeat("ab", 30000), 100},
      {"period 3", Repeat("xyz", 30000), 100},
      {"period 7", Repeat("1234567", 30000), 100},
      {"random", Random(50000, 1), 50000 + 50000 / 100},
      {"text", Text(60000), 60000 / 3},
      {"binary", Binary(60000), 60000 / 3},
      {"mixed", Mixed(), 50000},
      {"far repeat", FarRepeat(), 20000 + 20000 / 100 + 200},
  };
  // Every short length, where the end of the input meets each token's minimum.
  for (size_t n = 2; n <= 24; ++n) samples.push_back({"short", Repeat("abcab", n), 8 + n + 4});
  return samples;
}

TEST(Compress, RoundTripsAtBothLevels) {
  for (const Sample& s : Samples()) {
    for (CompressionLevel level : {CompressionLevel::kDefault, CompressionLevel::kMaximum}) {
      SCOPED_TRACE(std::string(s.Name) + " " + std::to_string(s.Data.size()) +
                   (level == CompressionLevel::kMaximum ? " maximum" : " default"));
      size_t compressed = 0;
      EXPECT_TRUE(RoundTrip(s.Data, level, &compressed) == s.Data);
      EXPECT_LE(compressed, s.Largest);
    }
  }
}

TEST(Compress, IsDeterministic) {
  const Bytes input = Mixed();
  EXPECT_EQ(Compress(input.data(), input.size()), Compress(input.data(), input.size()));
}

// Many parse blocks, coded on two threads where asked: a run of one byte across blocks' edges, and
// copies from blocks found by the other lane.
Bytes ManyBlocks() {
  Bytes b = Text(300000);
  for (const Bytes& part : {Binary(60000), Bytes(100000, 0x11), Mixed()}) {
    b.insert(b.end(), part.begin(), part.end());
  }
  b.insert(b.end(), b.begin() + 250000, b.begin() + 350000);
  return b;
}

TEST(Compress, IsTheSameOnAnyNumberOfThreads) {
  const Bytes input = ManyBlocks();
  for (CompressionLevel level : {CompressionLevel::kDefault, CompressionLevel::kMaximum}) {
    const Bytes one = Compress(input.data(), input.size(), level, {}, 1);
    for (unsigned threads : {2u, 3u}) {
      EXPECT_EQ(Compress(input.data(), input.size(), level, {}, threads), one) << threads;
    }
    ByteBuffer out;
    ASSERT_EQ(Decompress(one.data(), static_cast<int64_t>(one.size()), &out),
              DecompressError::kNone);
    EXPECT_TRUE(Bytes(out.Data.get(), out.Data.get() + out.Size) == input);
    EXPECT_LT(one.size(), input.size() / 4);
  }
}

// Progress is told in order, on the calling thread, up to the whole input.
TEST(Compress, TellsProgressUpToTheWholeInput) {
  const Bytes input = ManyBlocks();
  std::vector<size_t> told;
  Compress(input.data(), input.size(), CompressionLevel::kDefault,
           [&](size_t done) { told.push_back(done); });
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_EQ(told.back(), input.size());
}

TEST(Compress, MaximumLevelIsNoLarger) {
  const Bytes input = Mixed();
  EXPECT_LE(Compress(input.data(), input.size(), CompressionLevel::kMaximum).size(),
            Compress(input.data(), input.size(), CompressionLevel::kDefault).size());
}

TEST(Compress, RefusesWhatTheDecoderWouldRefuse) {
  const uint8_t byte = 0;
  EXPECT_THROW(Compress(&byte, static_cast<size_t>(kMaxDecompressedSize) + 1), std::length_error);
}

// The decoder on streams cut at every length: each is refused with a code, never read past.
TEST(CompressedStream, EveryTruncationIsRefused) {
  const Bytes input = Mixed();
  const Bytes stream = Compress(input.data(), 20000);
  for (size_t length = 0; length < stream.size(); ++length) {
    const Bytes cut(stream.begin(), stream.begin() + length);  // its own block, for the sanitizer
    ByteBuffer out;
    EXPECT_NE(Decompress(cut.data(), static_cast<int64_t>(cut.size()), &out),
              DecompressError::kNone)
        << length;
  }
}

// Flipped bits either decode to some bytes of the declared size or are refused; never a fault.
TEST(CompressedStream, CorruptedStreamsAreSafe) {
  const Bytes input = Mixed();
  const Bytes stream = Compress(input.data(), 20000);
  std::mt19937 random(11);
  int refused = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    Bytes damaged = stream;
    for (int flips = 1 + trial % 3; flips > 0; --flips) {
      const size_t bit = 64 + random() % (8 * (damaged.size() - 8));
      damaged[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
    }
    ByteBuffer out;
    const DecompressError error =
        Decompress(damaged.data(), static_cast<int64_t>(damaged.size()), &out);
    if (error == DecompressError::kNone) {
      EXPECT_EQ(out.Size, 20000);
    } else {
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace qelu::pack
