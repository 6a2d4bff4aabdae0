#pragma once
// The position with the smallest key within any range of positions, in constant time. Positions
// are added from the last down to 0, so a parse that runs backwards can query every range that lies
// wholly behind the position it is deciding.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace qelu::pack {

// A key and its position in one word: the smaller word has the smaller key, then the smaller
// position.
using KeyedPosition = uint64_t;

inline KeyedPosition Keyed(uint32_t key, uint32_t position) {
  return uint64_t{key} << 32 | position;
}
inline uint32_t PositionOf(KeyedPosition k) { return static_cast<uint32_t>(k); }
inline uint32_t KeyOf(KeyedPosition k) { return static_cast<uint32_t>(k >> 32); }

// A sparse table: level l holds, for each position, the least of the 2^l entries from there.
class SparseTable {
 public:
  void Reset(uint32_t last, int levels) {
    last_ = last;
    stride_ = size_t{last} + 1;
    levels_ = std::min(levels, static_cast<int>(std::bit_width(last + 1)));
    if (table_.size() < stride_ * static_cast<size_t>(levels_)) {
      table_.resize(stride_ * static_cast<size_t>(levels_));
    }
  }

  void Add(uint32_t position, KeyedPosition value) {
    KeyedPosition* entry = &table_[position];
    entry[0] = value;
    const uint32_t span = last_ - position + 1;
    for (int level = 1; level < levels_ && (uint32_t{1} << level) <= span; ++level) {
      value = std::min(value, entry[(level - 1) * stride_ + (uint32_t{1} << (level - 1))]);
      entry[level * stride_] = value;
    }
  }

  // Ranges of up to 2^(levels - 1) positions.
  KeyedPosition Min(uint32_t first, uint32_t last) const {
    const int level = std::bit_width(last - first + 1) - 1;
    const KeyedPosition* row = &table_[level * stride_];
    return std::min(row[first], row[last + 1 - (uint32_t{1} << level)]);
  }

 private:
  uint32_t last_ = 0;
  size_t stride_ = 0;
  int levels_ = 0;
  std::vector<KeyedPosition> table_;
};

// Short ranges come from a table over positions; longer ones add a table over chunks of
// positions. Keeping the position table shallow keeps each addition within a few cache lines.
class SuffixMinTable {
 public:
  // Prepares for positions 0 to last. Storage of an earlier use is reused; Add writes every entry
  // before a query reads it.
  void Reset(uint32_t last) {
    last_ = last;
    positions_.Reset(last, kChunkBits + 1);
    chunks_.Reset(last / kChunk, 32);
  }

  // Adds position with its key; the positions after it are already in.
  void Add(uint32_t position, uint32_t key) {
    positions_.Add(position, Keyed(key, position));
    if (position % kChunk == 0) {
      chunks_.Add(position / kChunk,
                  positions_.Min(position, std::min(position + kChunk - 1, last_)));
    }
  }

  // The least key of the positions first..last (all added), with its position.
  KeyedPosition Min(uint32_t first, uint32_t last) const {
    if (last - first < kChunk) return positions_.Min(first, last);
    // The whole chunks inside the range, and the two ends by overlapping short ranges.
    KeyedPosition best = std::min(positions_.Min(first, first + kChunk - 1),
                                  positions_.Min(last - kChunk + 1, last));
    const uint32_t first_chunk = (first + kChunk - 1) / kChunk;
    const uint32_t end_chunk = (last + 1) / kChunk;
    if (first_chunk < end_chunk) best = std::min(best, chunks_.Min(first_chunk, end_chunk - 1));
    return best;
  }

 private:
  static constexpr int kChunkBits = 4;
  static constexpr uint32_t kChunk = uint32_t{1} << kChunkBits;

  uint32_t last_ = 0;
  SparseTable positions_;
  SparseTable chunks_;  // the least entry of each chunk, by chunk number
};

}  // namespace qelu::pack
