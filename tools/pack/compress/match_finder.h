#pragma once
// Finds earlier occurrences of the bytes at each position with a binary tree per 4-byte hash, as
// deep searchers do: the tree orders the window's suffixes, so a search walks from the newest
// candidate to older ones and stops at the first that matches as far as it looks.
//
// A copy may not overlap the bytes it appends, so in a stretch that repeats with a short period
// the nearest occurrence is of little use; there the finder adds the multiples of the period.
//
// The tree costs 8 bytes per position of its window, so the window is kept to a few MiB; repeats
// from farther back are the FarFinder's.
//
// The positions are shared out among lanes by their hash: a lane's finder inserts and searches
// only its own positions, in the trees of its own hash heads. So the finders of the lanes can share
// one tree's storage and run on threads of their own, and a position's matches are the same
// whatever the number of lanes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/pack/compress/large_array.h"

namespace qelu::pack {

struct Match {
  uint32_t Length;
  uint32_t Distance;
};

// The matches that one lane's finder found for a block's positions: those of position i are
// Matches[First[i]..First[i + 1]), each longer and farther than the one before (none where the
// position is another lane's).
struct BlockMatches {
  std::vector<Match> Matches;
  std::vector<uint32_t> First;
};

struct MatchFinderOptions {
  uint32_t Window;      // positions the tree holds (rounded down to a power of two)
  uint32_t Depth;       // tree nodes visited per position
  uint32_t NiceLength;  // a match this long ends the search; it is then extended to its end
  uint32_t Lanes = 1;   // a power of two
  // How far another lane's finder may be ahead: its positions take the tree slots of positions
  // that far within the window, so the walks reach back Window - Lead only.
  uint32_t Lead = 0;
};

class MatchFinder {
 public:
  // The finder of lane 0.
  MatchFinder(const uint8_t* data, size_t size, const MatchFinderOptions& options);
  // The finder of another lane, which shares lane 0's storage.
  MatchFinder(const MatchFinder& lane_0, uint32_t lane);

  // Inserts the lane's positions of the length positions from start (blocks going up, each
  // after the one before) and gives the copies usable at each: distance at least 4, length at
  // least 4 and at most the distance (a copy may not overlap what it appends), each longer and
  // farther than the one before and in a dearer class of distance bits (of several in one class
  // the longest serves every length the others would).
  void FindBlock(size_t start, uint32_t length, BlockMatches* block);

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  struct Position {
    size_t At;
    uint32_t Hash;
  };

  uint32_t Hash(size_t position) const;
  void Prefetch(size_t next);
  void Find(const Position& position, std::vector<Match>* matches);
  uint32_t Extend(size_t position, uint32_t distance, uint32_t length);
  void AddPeriodic(size_t position, uint32_t period, uint32_t length);
  // Appends found_ to matches, the best of each class of distance bits.
  void Keep(std::vector<Match>* matches) const;

  // The hash heads and, for each window slot, two children: the smaller and the greater suffix.
  // Each lane reads and writes only the heads of its hashes and the slots of its positions.
  struct Storage {
    LargeArray<uint32_t> Heads;
    LargeArray<uint32_t> Tree;
  };

  const uint8_t* data_;
  size_t size_;
  MatchFinderOptions options_;
  uint32_t lane_ = 0;
  uint32_t reach_;  // farthest distance searched
  uint32_t hash_bits_;
  uint32_t slot_mask_;
  std::shared_ptr<Storage> storage_;
  uint32_t* heads_;
  uint32_t* tree_;
  // The lane's positions of the block being found.
  std::vector<Position> positions_;
  // The last matches extended past NiceLength, by distance: the next positions usually see them
  // again, one shorter. In a stretch that repeats at several distances (a file held three times)
  // the tree offers them in turn, and each extension may run for megabytes.
  struct Extension {
    uint32_t Distance = 0;
    size_t End = 0;
  };
  std::array<Extension, 8> extensions_{};
  size_t next_extension_ = 0;
  // The stretch around the last position that repeats with period_: [period_start_, period_end_).
  uint32_t period_ = 0;
  size_t period_start_ = 0;
  size_t period_end_ = 0;
  std::vector<Match> found_;
};

}  // namespace qelu::pack
