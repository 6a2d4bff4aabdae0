#pragma once
// Writes the archive's LZ stream: the header, then tokens packed least significant bit first.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qelu {

// Bits that value takes as a variable-width number with the shortest prefix.
int NumberBits(uint64_t value, int base, int step);

// The coded size in bits of each token, selector included; the parser and the writer agree on
// them by construction.
int64_t LiteralRunBits(uint64_t count);
int ByteRunBits(uint64_t count);
int CopyBits(uint64_t length, uint64_t distance);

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

  // Pads the last byte with zero bits and hands the stream over.
  std::vector<uint8_t> Finish();

 private:
  std::vector<uint8_t> bytes_;
  uint64_t pending_ = 0;
  int pending_bits_ = 0;
};

}  // namespace qelu
