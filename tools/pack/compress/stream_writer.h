#pragma once
// Writes the archive's LZ stream: the header, then tokens packed least significant bit first.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qelu::pack {

// Bits that value takes as a variable-width number with the shortest prefix.
int NumberBits(uint64_t value, int base, int step);

// NumberBits(distance - 4, 12, 2), a copy's distance bits, without the loop: the parse asks for
// them at every match.
inline int DistanceBits(uint32_t distance) {
  const int width = std::bit_width(distance - 4);
  const int ones = width <= 12 ? 0 : (width - 11) / 2;
  return 3 * ones + 13;
}

// The bits of each token besides its numbers and a literal run's bytes: the selector, and the
// byte of a byte run.
inline constexpr int kLiteralRunFixedBits = 1;
inline constexpr int kByteRunFixedBits = 2 + 8;
inline constexpr int kCopyFixedBits = 2;

class StreamWriter {
 public:
  // Starts a stream that declares size decompressed bytes.
  explicit StreamWriter(int32_t size);

  void WriteBits(uint64_t value, int width);
  // A variable-width number; prefix_ones below 0 takes the shortest prefix that fits the value.
  void WriteNumber(uint64_t value, int base, int step, int prefix_ones = -1);

  void LiteralRun(const uint8_t* bytes, uint64_t count);
  void ByteRun(uint8_t byte, uint64_t count);
  void Copy(uint64_t length, uint64_t distance);

  // Bits written so far, header included.
  uint64_t BitCount() const { return 8 * uint64_t{bytes_.size()} + pending_bits_; }

  // Pads the last byte with zero bits and hands the stream over.
  std::vector<uint8_t> Finish();

 private:
  std::vector<uint8_t> bytes_;
  uint64_t pending_ = 0;
  int pending_bits_ = 0;
};

}  // namespace qelu::pack
