/*
 * Packs the LZ stream into bytes, least significant bit first, after a header that holds the magic
 * and the declared size. A token's first bit is 0 for a literal run; otherwise a second bit picks
 * a copy (0) or a byte run (1). The counts, lengths and distances that follow are variable-width
 * numbers: some one bits, a zero, then base + ones * step value bits, capped at 32.
 */
#include "tools/pack/compress/stream_writer.h"

#include "archive/codec.h"
#include "core/little_endian.h"

namespace qelu::pack {
namespace {

// Counts the fewest steps that make value fit, stopping at 32 bits: 5000 with base 12 and step 2
// takes one step, for 14 bits.
int PrefixOnes(uint64_t value, int base, int step) {
  int ones = 0;
  while (base + ones * step < 32 && (value >> (base + ones * step)) != 0) ++ones;
  return ones;
}

int Width(int base, int step, int ones) {
  return base + ones * step > 32 ? 32 : base + ones * step;
}

}  // namespace

// The ones, the closing zero and the value bits: 1 + 1 + 14 = 16 for 5000, as DistanceBits(5004)
// gives.
int NumberBits(uint64_t value, int base, int step) {
  const int ones = PrefixOnes(value, base, step);
  return ones + 1 + Width(base, step, ones);
}

StreamWriter::StreamWriter(int32_t size) {
  // Room for the input stored in literal runs, so that the stream never moves while it grows; pages
  // the stream does not reach are never touched.
  bytes_.reserve(kStreamHeaderSize + static_cast<size_t>(size) + static_cast<size_t>(size) / 16 + 64);
  bytes_.resize(kStreamHeaderSize);
  StoreU32(bytes_.data(), kStreamMagic);
  StoreU32(bytes_.data() + 4, static_cast<uint32_t>(size));
}

void StreamWriter::WriteBits(uint64_t value, int width) {
  // At most 32 bits at a time keeps the pending word from overflowing.
  while (width > 0) {
    const int part = width > 32 ? 32 : width;
    // pending_ keeps fewer than 8 bits between rounds, so adding up to 32 more stays within its
    // 64.
    pending_ |= (value & ((uint64_t{1} << part) - 1)) << pending_bits_;
    pending_bits_ += part;
    value >>= part;
    width -= part;
    while (pending_bits_ >= 8) {
      bytes_.push_back(static_cast<uint8_t>(pending_));
      pending_ >>= 8;
      pending_bits_ -= 8;
    }
  }
}

void StreamWriter::WriteNumber(uint64_t value, int base, int step, int prefix_ones) {
  const int ones = prefix_ones < 0 ? PrefixOnes(value, base, step) : prefix_ones;
  for (int i = 0; i < ones; ++i) WriteBits(1, 1);
  WriteBits(0, 1);
  WriteBits(value, Width(base, step, ones));
}

void StreamWriter::LiteralRun(const uint8_t* bytes, uint64_t count) {
  WriteBits(0, 1);
  WriteNumber(count - 1, 2, 2);
  for (uint64_t i = 0; i < count; ++i) WriteBits(bytes[i], 8);
}

void StreamWriter::ByteRun(uint8_t byte, uint64_t count) {
  WriteBits(0b11, 2);
  WriteBits(byte, 8);
  WriteNumber(count - 3, 1, 1);
}

// Each number is stored less its least legal value (a literal run's 1, a byte run's 3, a copy's
// 4), so that value costs the fewest bits.
void StreamWriter::Copy(uint64_t length, uint64_t distance) {
  WriteBits(0b01, 2);
  WriteNumber(length - 4, 2, 1);
  WriteNumber(distance - 4, 12, 2);
}

std::vector<uint8_t> StreamWriter::Finish() {
  if (pending_bits_ > 0) bytes_.push_back(static_cast<uint8_t>(pending_));
  pending_ = 0;
  pending_bits_ = 0;
  return std::move(bytes_);
}

}  // namespace qelu::pack
