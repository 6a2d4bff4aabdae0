/*
 * Runs the LZ decoder over fixed vectors, each a stream with its expected error or output, then a
 * few single checks and a sweep of long tokens. Most streams come from StreamWriter, whose calls
 * match the decoder's three token kinds. Header cases are written by hand so that the magic and
 * size can take any value. PaddedLiteral moves later tokens by chosen bit counts, so a stream can
 * end at the exact bit where a field is cut.
 */
#include "archive/codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tools/pack/compress/stream_writer.h"

namespace qelu {
namespace {

using Bytes = std::vector<uint8_t>;
using pack::StreamWriter;

Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The literal run's count written with extra prefix bits: each shifts what follows by 3 bits, which
// lets a vector place its last fields exactly at the end of the stream.
void PaddedLiteral(StreamWriter& w, uint8_t byte, int prefix_ones) {
  // The single 0 bit selects a literal run, and the count value 0 gives one byte. The number takes
  // prefix_ones + 1 + (2 + 2 × prefix_ones) bits, so the token is 12 + 3 × prefix_ones bits long:
  // 6 ones give 30.
  w.WriteBits(0, 1);
  w.WriteNumber(0, 2, 2, prefix_ones);
  w.WriteBits(byte, 8);
}

struct Vector {
  const char* Name;
  std::function<Bytes()> Stream;
  DecompressError Error;
  std::string Output;  // when error is kNone
};

// U goes to the writer apart from the tokens, so a vector can declare a size that its tokens fall
// short of or run past.
Bytes Build(int32_t size, const std::function<void(StreamWriter&)>& tokens) {
  StreamWriter w(size);
  tokens(w);
  return w.Finish();
}

// The fields are copied in host byte order, which matches the decoder's little-endian loads on a
// little-endian host. Any 32-bit size can be declared this way, such as 0xFFFFFFFF, which reads as
// -1.
Bytes WithHeader(uint32_t magic, uint32_t size, Bytes tail) {
  Bytes b(8);
  std::memcpy(b.data(), &magic, 4);
  std::memcpy(b.data() + 4, &size, 4);
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

const Bytes kAbcd = Of("abcd");

// A copy of "abcd" whose distance number has the given prefix: from 10 ones on the width is 32.
Bytes CopyWithDistancePrefix(int ones) {
  // Count value 0 gives length 4 and distance value 0 gives distance 4, so the output is the same
  // for every prefix. From 21 ones the decoder counts in steps of 56, which 57 and 300 ones cross.
  return Build(8, [ones](StreamWriter& w) {
    w.LiteralRun(kAbcd.data(), 4);
    w.WriteBits(0b01, 2);
    w.WriteNumber(0, 2, 1);
    w.WriteNumber(0, 12, 2, ones);
  });
}

const Vector kVectors[] = {
    {"literal run, copy and byte run",
     [] {
       // These are hand-written bytes. The next vector builds the same three tokens with the
       // writer and expects the same output.
       return Bytes{0xa1, 0x2b, 0xc7, 0x9e, 0x0b, 0x00, 0x00, 0x00, 0x1c,
                    0x26, 0x36, 0x46, 0x16, 0x00, 0xc0, 0x78, 0x00};
     },
     DecompressError::kNone, "abcdabcdxxx"},
    {"same tokens from the writer",
     [] {
       return Build(11, [](StreamWriter& w) {
         w.LiteralRun(kAbcd.data(), 4);
         w.Copy(4, 4);
         w.ByteRun('x', 3);
       });
     },
     DecompressError::kNone, "abcdabcdxxx"},
    {"empty output reads no token", [] { return WithHeader(kStreamMagic, 0, {}); },
     DecompressError::kNone, ""},
    {"empty output ignores what follows",
     [] {
       // U = 0 ends the loop before any selector is read, so these bytes are never decoded.
       return WithHeader(kStreamMagic, 0, {0xFF, 0xFF});
     },
     DecompressError::kNone, ""},
    {"bits left over are ignored",
     [] {
       // Decoding stops once the output holds U bytes, so the two extra bytes are never read.
       Bytes b = Build(4, [](StreamWriter& w) { w.LiteralRun(kAbcd.data(), 4); });
       b.insert(b.end(), {0xFF, 0x13});
       return b;
     },
     DecompressError::kNone, "abcd"},
    {"no bytes", [] { return Bytes{}; }, DecompressError::kNoStream, ""},
    {"4 bytes",
     [] {
       // Four bytes or fewer count as no stream, even when they are the magic.
       return Bytes{0xa1, 0x2b, 0xc7, 0x9e};
     },
     DecompressError::kNoStream, ""},
    {"5 bytes",
     [] {
       return Bytes{0xa1, 0x2b, 0xc7, 0x9e, 0x00};
     },
     DecompressError::kShortHeader, ""},
    {"7 bytes", [] { return Bytes{0xa1, 0x2b, 0xc7, 0x9e, 0x00, 0x00, 0x00}; },
     DecompressError::kShortHeader, ""},
    {"other magic", [] { return WithHeader(0x9EC72BA0, 0, {}); }, DecompressError::kBadMagic, ""},
    {"negative size", [] { return WithHeader(kStreamMagic, 0xFFFFFFFF, {0}); },
     DecompressError::kSizeOutOfRange, ""},
    {"size of 2^30", [] { return WithHeader(kStreamMagic, 1u << 30, {0}); },
     DecompressError::kSizeOutOfRange, ""},
    {"size of 2^31 - 1", [] { return WithHeader(kStreamMagic, 0x7FFFFFFF, {0}); },
     DecompressError::kSizeOutOfRange, ""},
    {"copy from before the output's start",
     [] {
       // Distance 5 reaches one byte before the 4 bytes written so far.
       return Build(9, [](StreamWriter& w) {
         w.LiteralRun(kAbcd.data(), 4);
         w.Copy(4, 5);
       });
     },
     DecompressError::kBadCopySource, ""},
    {"copy longer than its distance",
     [] {
       // The source lies inside the output, but length 5 is over distance 4, and the decoder needs
       // length ≤ distance.
       return Build(13, [](StreamWriter& w) {
         w.LiteralRun(Of("abcdefgh").data(), 8);
         w.Copy(5, 4);
       });
     },
     DecompressError::kBadCopySource, ""},
    {"copy as long as its distance",
     [] {
       return Build(13, [](StreamWriter& w) {
         w.LiteralRun(Of("abcdefgh").data(), 8);
         w.Copy(5, 5);
       });
     },
     DecompressError::kNone, "abcdefghdefgh"},
    {"copy from the output's first byte",
     [] {
       // Distance 6 after 6 bytes reads from the output's first byte, the limit where distance
       // equals out - output.
       return Build(10, [](StreamWriter& w) {
         w.LiteralRun(Of("abcdef").data(), 6);
         w.Copy(4, 6);
       });
     },
     DecompressError::kNone, "abcdefabcd"},
    {"literal run past the size",
     [] { return Build(3, [](StreamWriter& w) { w.LiteralRun(kAbcd.data(), 4); }); },
     DecompressError::kOvershoot, ""},
    {"byte run past the size", [] { return Build(4, [](StreamWriter& w) { w.ByteRun('x', 5); }); },
     DecompressError::kOvershoot, ""},
    {"copy past the size",
     [] {
       // 4 + 4 = 8 bytes against U = 7.
       return Build(7, [](StreamWriter& w) {
         w.LiteralRun(kAbcd.data(), 4);
         w.Copy(4, 4);
       });
     },
     DecompressError::kOvershoot, ""},
    {"stream ends before the size",
     [] {
       // The tokens give 11 of 12 bytes. Bits past the end read as 0, so the next token decodes as
       // a literal run whose bits run out.
       return Build(12, [](StreamWriter& w) {
         w.LiteralRun(kAbcd.data(), 4);
         w.Copy(4, 4);
         w.ByteRun('x', 3);
       });
     },
     DecompressError::kTruncated, ""},
    {"literal bytes cut short",
     [] {
       Bytes b = Build(4, [](StreamWriter& w) { w.LiteralRun(kAbcd.data(), 4); });
       b.pop_back();
       return b;
     },
     DecompressError::kTruncated, ""},
    // 30 bits of a padded literal, the selector 0, then a single bit for the count.
    {"literal count with 1 bit left (0)",
     [] {
       // 30 + 2 bits fill 4 whole bytes, so the count gets 1 bit where ReadNumber needs 2 at
       // least.
       return Build(2, [](StreamWriter& w) {
         PaddedLiteral(w, 'a', 6);
         w.WriteBits(0b00, 2);
       });
     },
     DecompressError::kTruncated, ""},
    {"literal count with 1 bit left (1)",
     [] {
       return Build(2, [](StreamWriter& w) {
         PaddedLiteral(w, 'a', 6);
         w.WriteBits(0b10, 2);
       });
     },
     DecompressError::kTruncated, ""},
    // A byte run's count takes 2 bits at least, even for a value that fits in 1.
    {"byte run count with 1 bit left",
     [] {
       // 21 + 2 + 8 + 1 = 32 bits, so the count gets its last bit only.
       return Build(4, [](StreamWriter& w) {
         PaddedLiteral(w, 'a', 3);
         w.WriteBits(0b11, 2);
         w.WriteBits('x', 8);
         w.WriteBits(0, 1);
       });
     },
     DecompressError::kTruncated, ""},
    {"copy selector cut after its first bit",
     [] {
       // 15 + 1 bits fill 2 bytes. The missing second selector bit reads as 0, which picks a copy
       // whose count has no bits left.
       return Build(5, [](StreamWriter& w) {
         PaddedLiteral(w, 'a', 1);
         w.WriteBits(0b1, 1);
       });
     },
     DecompressError::kTruncated, ""},
    {"count prefix running out of bits",
     [] {
       // 12 + 1 + 11 = 24 bits. Eleven ones call for 11 + 1 + (2 + 22) = 36 bits against the 11
       // left.
       return Build(2, [](StreamWriter& w) {
         PaddedLiteral(w, 'a', 0);
         w.WriteBits(0, 1);
         w.WriteBits(0x7FF, 11);
       });
     },
     DecompressError::kTruncated, ""},
    {"distance prefix of 10 ones", [] { return CopyWithDistancePrefix(10); },
     DecompressError::kNone, "abcdabcd"},
    {"distance prefix of 11 ones is capped at 32 bits", [] { return CopyWithDistancePrefix(11); },
     DecompressError::kNone, "abcdabcd"},
    {"distance prefix of 21 ones", [] { return CopyWithDistancePrefix(21); },
     DecompressError::kNone, "abcdabcd"},
    {"distance prefix of 57 ones", [] { return CopyWithDistancePrefix(57); },
     DecompressError::kNone, "abcdabcd"},
    {"distance prefix of 300 ones", [] { return CopyWithDistancePrefix(300); },
     DecompressError::kNone, "abcdabcd"},
    {"distance of 2^32 + 3",
     [] {
       // The distance field holds 2^32 − 1. Adding 4 in 64 bits gives 2^32 + 3, far past the 4
       // bytes written.
       return Build(8, [](StreamWriter& w) {
         w.LiteralRun(kAbcd.data(), 4);
         w.Copy(4, (uint64_t{1} << 32) + 3);
       });
     },
     DecompressError::kBadCopySource, ""},
    {"byte-aligned literal bytes",
     [] {
       // Value 8 after 4 ones fits the width of 2 + 2 × 4 = 10 and gives count 9.
       return Build(9, [](StreamWriter& w) {
         w.WriteBits(0, 1);
         w.WriteNumber(8, 2, 2, 4);  // 1 + 15 bits: the bytes start at a byte
         for (char c : std::string("123456789")) w.WriteBits(static_cast<uint8_t>(c), 8);
       });
     },
     DecompressError::kNone, "123456789"},
};

TEST(Decompress, Vectors) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.Name);
    const Bytes stream = v.Stream();
    ByteBuffer out;
    // An empty vector's data() need not be null, so null is passed to reach the null check.
    const DecompressError error = Decompress(stream.empty() ? nullptr : stream.data(),
                                             static_cast<int64_t>(stream.size()), &out);
    EXPECT_EQ(error, v.Error) << DecompressErrorName(error);
    if (v.Error == DecompressError::kNone) {
      // Size 0 still yields a non-null block from new[0], so the empty-output vectors pass this
      // check.
      ASSERT_NE(out.Data, nullptr);
      EXPECT_EQ(std::string(out.Data.get(), out.Data.get() + out.Size), v.Output);
    }
  }
}

TEST(Decompress, NullBufferIsRefused) {
  ByteBuffer out;
  EXPECT_EQ(Decompress(nullptr, 100, &out), DecompressError::kNoStream);
}

TEST(Decompress, FailureLeavesTheResultAlone) {
  ByteBuffer out;
  out.Data.reset(new uint8_t[3]{1, 2, 3});
  out.Size = 3;
  // U = 12 with 4 bytes of tokens fails after the block has been allocated, so the test shows that
  // the block is dropped rather than stored.
  const Bytes stream = Build(12, [](StreamWriter& w) { w.LiteralRun(kAbcd.data(), 4); });
  EXPECT_EQ(Decompress(stream.data(), static_cast<int64_t>(stream.size()), &out),
            DecompressError::kTruncated);
  ASSERT_EQ(out.Size, 3);
  EXPECT_EQ(out.Data[2], 3);
}

TEST(ReadStreamSize, GivesTheLargestAcceptedSize) {
  // This is the largest accepted U, with no tail after the header. ReadStreamSize reads the header
  // only.
  const Bytes stream = WithHeader(kStreamMagic, (1u << 30) - 1, {});
  int64_t size = 0;
  EXPECT_EQ(ReadStreamSize(stream.data(), static_cast<int64_t>(stream.size()), &size),
            DecompressError::kNone);
  EXPECT_EQ(size, kMaxDecompressedSize);
}

TEST(DecompressInto, RefusesAnOutputOfAnotherSize) {
  const Bytes stream = Build(4, [](StreamWriter& w) { w.LiteralRun(kAbcd.data(), 4); });
  uint8_t out[5];
  EXPECT_EQ(DecompressInto(stream.data(), static_cast<int64_t>(stream.size()), out, 5),
            DecompressError::kOutputSizeMismatch);
}

// Literal runs of every length class at every bit offset, each followed by a copy of itself, so
// that the decoder's block paths meet the output's end at every distance.
TEST(Decompress, LongTokensAtEveryBitOffset) {
  // The fixed seed keeps the bytes the same on every run.
  std::mt19937 random(7);
  Bytes bytes(300);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  // A padded literal of 12 + 3 p bits moves what follows by 3 p bits: p = 0..7 meets every offset.
  for (int padding = 0; padding < 8; ++padding) {
    // Lengths around 7, 8 and 16, plus 64 and 300, meet the word loop of CopyBytes and the 16-byte
    // chunks of CopyMatch on both sides of their limits.
    for (uint32_t length : {1u, 6u, 7u, 8u, 15u, 16u, 17u, 64u, 300u}) {
      std::string expected = "z";
      expected.append(bytes.begin(), bytes.begin() + length);
      // A copy takes length 4 at least, so shorter runs get none. Otherwise the copy repeats the
      // whole run, with distance equal to length.
      const uint32_t copy = length >= 4 ? length : 0;
      expected.append(expected.end() - copy, expected.end());
      // U = 1 + length + copy, so the last token ends exactly at the block's end, where the paths
      // that copy whole words have the least room.
      const Bytes stream = Build(static_cast<int32_t>(expected.size()), [&](StreamWriter& w) {
        // 3p mod 8 runs through all eight offsets: for example, p = 3 moves the tokens by 9 bits,
        // which is offset 1.
        PaddedLiteral(w, 'z', padding);
        w.LiteralRun(bytes.data(), length);
        if (copy > 0) w.Copy(copy, copy);
      });
      ByteBuffer out;
      ASSERT_EQ(Decompress(stream.data(), static_cast<int64_t>(stream.size()), &out),
                DecompressError::kNone)
          << padding << " " << length;
      EXPECT_EQ(std::string(out.Data.get(), out.Data.get() + out.Size), expected)
          << padding << " " << length;
    }
  }
}

}  // namespace
}  // namespace qelu
