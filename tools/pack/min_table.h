#pragma once
// The position with the smallest key within any range of positions, in constant time (a sparse
// table). Positions are added from the last down to 0, so a parse that runs backwards can query
// every range that lies wholly behind the position it is deciding.
#include <bit>
#include <cstdint>
#include <vector>

namespace qelu {

class SuffixMinTable {
 public:
  // Prepares for positions 0 to last.
  void Reset(uint32_t last) {
    last_ = last;
    keys_.assign(size_t{last} + 1, 0);
    const int levels = std::bit_width(last + 1);
    levels_.resize(levels);
    for (int level = 0; level < levels; ++level) {
      levels_[level].assign(size_t{last} + 2 - (size_t{1} << level), 0);
    }
  }

  // Adds position with its key; the positions after it are already in.
  void Add(uint32_t position, uint32_t key) {
    keys_[position] = key;
    levels_[0][position] = position;
    for (size_t level = 1; level < levels_.size(); ++level) {
      const uint32_t half = uint32_t{1} << (level - 1);
      if (size_t{position} + 2 * half - 1 > last_) break;
      levels_[level][position] =
          Better(levels_[level - 1][position], levels_[level - 1][position + half]);
    }
  }

  // The position in first..last (both added) with the smallest key; the first of equals.
  uint32_t ArgMin(uint32_t first, uint32_t last) const {
    const int level = std::bit_width(last - first + 1) - 1;
    return Better(levels_[level][first], levels_[level][last + 1 - (uint32_t{1} << level)]);
  }

  uint32_t Key(uint32_t position) const { return keys_[position]; }

 private:
  uint32_t Better(uint32_t a, uint32_t b) const { return keys_[b] < keys_[a] ? b : a; }

  uint32_t last_ = 0;
  std::vector<uint32_t> keys_;
  std::vector<std::vector<uint32_t>> levels_;
};

}  // namespace qelu
