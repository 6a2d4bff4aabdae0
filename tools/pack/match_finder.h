#pragma once
// Finds earlier occurrences of the bytes at each position with a binary tree per 4-byte hash, as
// deep searchers do: the tree orders the window's suffixes, so a search walks from the newest
// candidate to older ones and stops at the first that matches as far as it looks.
//
// A copy may not overlap the bytes it appends, so in a stretch that repeats with a short period
// the nearest occurrence is of little use; there the finder adds the multiples of the period.
//
// The tree costs 8 bytes per position of its window, so the window is kept to a few MiB; long
// repeats from farther back (a library linked into several programs of a product) are found by a
// sparse table of content-defined anchors over the whole input instead, at a few bytes per anchor.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qelu {

struct Match {
  uint32_t Length;
  uint32_t Distance;
};

struct MatchFinderOptions {
  uint32_t Window;      // farthest distance searched
  uint32_t Depth;       // tree nodes visited per position
  uint32_t NiceLength;  // a match this long ends the search; it is then extended to its end
};

class MatchFinder {
 public:
  MatchFinder(const uint8_t* data, size_t size, const MatchFinderOptions& options);

  // Inserts position (positions go up by one from 0) and appends to matches the copies usable at
  // it: distance at least 4, length at least 4 and at most the distance (a copy may not overlap
  // what it appends), each longer and farther than the one before.
  void Find(size_t position, std::vector<Match>* matches);

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  uint32_t Hash(size_t position) const;
  void Prefetch(size_t position) const;
  uint32_t Extend(size_t position, uint32_t distance, uint32_t length);
  void AddPeriodic(size_t position, uint32_t period, uint32_t length);
  // Folds the next byte into the anchor hash; at an anchor, looks for a far repeat and records it.
  void UpdateFar(size_t position);

  const uint8_t* data_;
  size_t size_;
  MatchFinderOptions options_;
  uint32_t hash_bits_;
  std::vector<uint32_t> heads_;
  uint32_t slot_mask_;
  // Two children per window slot: the smaller and the greater suffix.
  std::unique_ptr<uint32_t[]> tree_;
  // The last match extended past nice_length: the next position usually sees it again, one shorter.
  uint32_t extended_distance_ = 0;
  size_t extended_end_ = 0;
  // The stretch around the last position that repeats with period_: [period_start_, period_end_).
  uint32_t period_ = 0;
  size_t period_start_ = 0;
  size_t period_end_ = 0;
  std::vector<Match> found_;
  // The anchor hash covers the kFarLength bytes from the current position; a position is an anchor
  // when its hash has the selection bits clear, so both copies of a repeat have the same anchors.
  uint32_t far_hash_ = 0;
  uint32_t far_bits_;
  std::vector<uint32_t> far_table_;
  // The far repeat that covers the positions up to far_end_.
  uint32_t far_distance_ = 0;
  size_t far_end_ = 0;
};

}  // namespace qelu
