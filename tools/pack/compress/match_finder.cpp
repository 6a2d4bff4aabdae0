#include "tools/pack/compress/match_finder.h"

#include <algorithm>
#include <bit>

#include "core/little_endian.h"
#include "tools/pack/compress/stream_writer.h"

namespace qelu::pack {

MatchFinder::MatchFinder(const uint8_t* data, size_t size, const MatchFinderOptions& options)
    : data_(data), size_(size), options_(options) {
  // A power of two makes a position's slot a mask; slots beyond the input are never used.
  options_.Window = std::bit_floor(std::max<uint32_t>(options.Window, 1));
  slot_mask_ = options_.Window - 1;
  reach_ = options_.Window - std::min(options_.Lead, options_.Window - 1);
  // About one head per position, within sensible bounds.
  hash_bits_ = 10;
  while (hash_bits_ < 22 && (size_t{1} << hash_bits_) < size) ++hash_bits_;
  storage_ = std::make_shared<Storage>();
  storage_->Heads = MakeLargeArray<uint32_t>(size_t{1} << hash_bits_);
  std::fill_n(storage_->Heads.get(), size_t{1} << hash_bits_, kNone);
  // Every slot is written when its position is inserted, before any walk reads it.
  storage_->Tree =
      MakeLargeArray<uint32_t>(2 * std::min<size_t>(options_.Window, std::max<size_t>(size, 1)));
  heads_ = storage_->Heads.get();
  tree_ = storage_->Tree.get();
}

MatchFinder::MatchFinder(const MatchFinder& lane_0, uint32_t lane)
    : data_(lane_0.data_),
      size_(lane_0.size_),
      options_(lane_0.options_),
      lane_(lane),
      reach_(lane_0.reach_),
      hash_bits_(lane_0.hash_bits_),
      slot_mask_(lane_0.slot_mask_),
      storage_(lane_0.storage_),
      heads_(lane_0.heads_),
      tree_(lane_0.tree_) {}

uint32_t MatchFinder::Hash(size_t position) const {
  return (LoadU32(data_ + position) * 2654435761u) >> (32 - hash_bits_);
}

uint32_t MatchFinder::Extend(size_t position, uint32_t distance, uint32_t length) {
  for (const Extension& e : extensions_) {
    if (e.Distance == distance && e.End >= position + length) {
      return static_cast<uint32_t>(std::min<size_t>(e.End - position, distance));
    }
  }
  size_t end = position + length;
  while (end < size_ && data_[end] == data_[end - distance]) ++end;
  extensions_[next_extension_] = {distance, end};
  next_extension_ = (next_extension_ + 1) % extensions_.size();
  return static_cast<uint32_t>(std::min<size_t>(end - position, distance));
}

void MatchFinder::FindBlock(size_t start, uint32_t length, BlockMatches* block) {
  // The last 3 positions have no hash and no matches.
  const size_t hashed_end = std::min(start + length, size_ < 3 ? 0 : size_ - 3);
  // A lane's heads are the lane's own span of the table: no cache line is written by two threads.
  const int lane_shift = hash_bits_ - std::countr_zero(options_.Lanes);
  positions_.clear();
  for (size_t p = start; p < hashed_end; ++p) {
    const uint32_t hash = Hash(p);
    if (hash >> lane_shift == lane_) positions_.push_back({p, hash});
  }
  block->Matches.clear();
  block->First.resize(size_t{length} + 1);
  uint32_t next = 0;  // the first position whose matches have not begun
  for (size_t k = 0; k < positions_.size(); ++k) {
    Prefetch(k);
    const auto offset = static_cast<uint32_t>(positions_[k].At - start);
    while (next <= offset) block->First[next++] = static_cast<uint32_t>(block->Matches.size());
    Find(positions_[k], &block->Matches);
  }
  while (next <= length) block->First[next++] = static_cast<uint32_t>(block->Matches.size());
}

// The walk of a position begins with three reads that miss the cache: its hash head, the first
// candidate's tree node and bytes. Asking for them a few of the lane's positions ahead overlaps
// those misses. Forced inline: out of line, the compiler sees no effect in it and drops the call.
[[gnu::always_inline]] inline void MatchFinder::Prefetch(size_t next) {
  constexpr size_t kHeadAhead = 8;
  constexpr size_t kNodeAhead = 2;
  if (next + kHeadAhead < positions_.size()) {
    __builtin_prefetch(&heads_[positions_[next + kHeadAhead].Hash]);
  }
  if (next + kNodeAhead < positions_.size()) {
    const Position& p = positions_[next + kNodeAhead];
    const uint32_t candidate = heads_[p.Hash];
    if (candidate != kNone && p.At - candidate < reach_) {
      __builtin_prefetch(&tree_[2 * size_t{candidate & slot_mask_}]);
      __builtin_prefetch(data_ + candidate);
    }
  }
}

void MatchFinder::AddPeriodic(size_t position, uint32_t period, uint32_t length) {
  if (period != period_ || position < period_start_ + period || position + length > period_end_) {
    size_t end = position + length;
    while (end < size_ && data_[end] == data_[end - period]) ++end;
    size_t start = position - period;
    while (start > 0 && data_[start - 1] == data_[start - 1 + period]) --start;
    period_ = period;
    period_start_ = start;
    period_end_ = end;
  }
  // Any multiple of the period that stays inside the stretch is a source.
  const size_t behind = std::min<size_t>(position - period_start_, reach_ - 1);
  const size_t ahead = period_end_ - position;
  const size_t largest = behind - behind % period;
  for (size_t distance = 2 * size_t{period}; distance <= largest; distance *= 2) {
    found_.push_back(
        {static_cast<uint32_t>(std::min(ahead, distance)), static_cast<uint32_t>(distance)});
    if (distance >= ahead) return;
  }
  if (largest > period) {
    found_.push_back(
        {static_cast<uint32_t>(std::min(ahead, largest)), static_cast<uint32_t>(largest)});
  }
}

void MatchFinder::Keep(std::vector<Match>* matches) const {
  const size_t first = matches->size();
  uint32_t longest = 3;
  int last_bits = 0;
  for (const Match& m : found_) {
    if (m.Length <= longest) continue;
    const int bits = DistanceBits(m.Distance);
    if (matches->size() > first && bits == last_bits) {
      matches->back() = m;
    } else {
      matches->push_back(m);
    }
    longest = m.Length;
    last_bits = bits;
  }
}

void MatchFinder::Find(const Position& at, std::vector<Match>* matches) {
  const size_t position = at.At;
  const size_t remaining = size_ - position;
  const uint32_t limit = static_cast<uint32_t>(std::min<size_t>(options_.NiceLength, remaining));
  const uint32_t window = reach_;
  const uint32_t here = static_cast<uint32_t>(position);

  uint32_t& head = heads_[at.Hash];
  uint32_t candidate = head;
  head = here;
  uint32_t* smaller = &tree_[2 * size_t{here & slot_mask_}];
  uint32_t* greater = smaller + 1;
  uint32_t smaller_length = 0;
  uint32_t greater_length = 0;
  uint32_t best = 3;
  uint32_t period = 0;
  uint32_t period_length = 0;
  const uint8_t* current = data_ + position;
  found_.clear();
  for (uint32_t depth = options_.Depth;; --depth) {
    if (candidate == kNone || depth == 0 || here - candidate >= window) {
      *smaller = kNone;
      *greater = kNone;
      break;
    }
    const uint32_t distance = here - candidate;
    uint32_t* pair = &tree_[2 * size_t{candidate & slot_mask_}];
    const uint8_t* earlier = data_ + candidate;
    // Both bounds of the subtree share a prefix with the current suffix, so the candidate does too.
    uint32_t length = std::min(smaller_length, greater_length);
    while (length < limit && earlier[length] == current[length]) ++length;
    if (length > distance && period == 0) {
      period = distance;
      period_length = length;
    }
    const uint32_t usable = std::min(length, distance);
    if (usable > best) {
      best = usable;
      found_.push_back({usable, distance});
    }
    if (length == limit) {
      // As long as the search looks: the current suffix takes the candidate's place in the tree.
      *smaller = pair[0];
      *greater = pair[1];
      break;
    }
    if (earlier[length] < current[length]) {
      *smaller = candidate;
      smaller = pair + 1;
      candidate = *smaller;
      smaller_length = length;
    } else {
      *greater = candidate;
      greater = pair;
      candidate = *greater;
      greater_length = length;
    }
  }
  if (best == limit && limit < remaining) {
    Match& longest = found_.back();
    if (longest.Length < longest.Distance) {
      longest.Length = Extend(position, longest.Distance, longest.Length);
    }
  }
  // Within a run of one byte a byte-run token is always cheaper than a copy from the same run.
  if (period > 1) {
    AddPeriodic(position, period, period_length);
    std::sort(found_.begin(), found_.end(),
              [](const Match& a, const Match& b) { return a.Distance < b.Distance; });
  }
  Keep(matches);
}

}  // namespace qelu::pack
