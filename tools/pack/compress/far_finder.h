#pragma once
// Finds long repeats from farther back than the match finder's window (a library linked into
// several programs of a product) with a sparse table of content-defined anchors over the whole
// input, at a few bytes per anchor. It keeps no tree, so it runs apart from the match finder.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qelu::pack {

// The bytes [Start, End) occur Distance bytes earlier too.
struct FarRepeat {
  size_t Start;
  size_t End;
  uint32_t Distance;
};

class FarFinder {
 public:
  // Repeats nearer than window are left to the match finder.
  FarFinder(const uint8_t* data, size_t size, uint32_t window);

  // Looks at the positions from the last one scanned up to end and appends the repeats found,
  // which start in order and do not overlap.
  void Scan(size_t end, std::vector<FarRepeat>* repeats);

 private:
  const uint8_t* data_;
  size_t size_;
  uint32_t window_;
  size_t position_ = 0;
  // The anchor hash covers the kFarLength bytes from the current position; a position is an anchor
  // when its hash has the selection bits clear, so both copies of a repeat have the same anchors.
  uint32_t hash_ = 0;
  uint32_t table_bits_;
  std::vector<uint32_t> table_;
  // A new repeat starts after the last one found.
  size_t end_ = 0;
};

}  // namespace qelu::pack
