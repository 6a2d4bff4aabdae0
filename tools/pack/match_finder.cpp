#include "tools/pack/match_finder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/little_endian.h"

namespace qelu {
namespace {

// A far repeat is at least this long: the shortest whose bits a far distance does not eat up.
constexpr size_t kFarLength = 16;
// One position in 2^kFarSelectBits is an anchor.
constexpr int kFarSelectBits = 2;
// Each byte moves the hash this far, so that a 32-bit hash depends on the last kFarLength bytes.
constexpr int kFarShift = 32 / kFarLength;

// The random byte values of the gear hash.
constexpr std::array<uint32_t, 256> GearTable() {
  std::array<uint32_t, 256> table{};
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (uint32_t& entry : table) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    entry = static_cast<uint32_t>(state >> 32);
  }
  return table;
}
constexpr std::array<uint32_t, 256> kGear = GearTable();

}  // namespace

MatchFinder::MatchFinder(const uint8_t* data, size_t size, const MatchFinderOptions& options)
    : data_(data), size_(size), options_(options) {
  // A power of two makes a position's slot a mask; slots beyond the input are never used.
  options_.Window = std::bit_floor(std::max<uint32_t>(options.Window, 1));
  slot_mask_ = options_.Window - 1;
  // About one head per position, within sensible bounds.
  hash_bits_ = 10;
  while (hash_bits_ < 22 && (size_t{1} << hash_bits_) < size) ++hash_bits_;
  heads_.assign(size_t{1} << hash_bits_, kNone);
  // Every slot is written when its position is inserted, before any walk reads it.
  tree_.reset(new uint32_t[2 * std::min<size_t>(options_.Window, std::max<size_t>(size, 1))]);
  // About one slot per anchor; the newest anchor of a slot wins.
  far_bits_ = 10;
  while (far_bits_ < 22 && (size_t{1} << (far_bits_ + kFarSelectBits)) < size) ++far_bits_;
  if (size > options_.Window) far_table_.assign(size_t{1} << far_bits_, kNone);
  for (size_t i = 0; i + 1 < kFarLength && i < size; ++i) {
    far_hash_ = (far_hash_ << kFarShift) + kGear[data[i]];
  }
}

void MatchFinder::UpdateFar(size_t position) {
  if (far_table_.empty() || position + kFarLength > size_) return;
  far_hash_ = (far_hash_ << kFarShift) + kGear[data_[position + kFarLength - 1]];
  if (far_hash_ >> (32 - kFarSelectBits) != 0) return;
  uint32_t& slot = far_table_[(far_hash_ * 2654435761u) >> (32 - far_bits_)];
  const uint32_t candidate = slot;
  slot = static_cast<uint32_t>(position);
  // Within the tree's window the tree finds the repeat itself.
  if (candidate == kNone || position < far_end_ || position - candidate < options_.Window) return;
  const uint8_t* earlier = data_ + candidate;
  const uint8_t* current = data_ + position;
  if (std::memcmp(earlier, current, kFarLength) != 0) return;
  size_t length = kFarLength;
  while (position + length < size_ && earlier[length] == current[length]) ++length;
  far_distance_ = static_cast<uint32_t>(position - candidate);
  far_end_ = position + length;
}

uint32_t MatchFinder::Hash(size_t position) const {
  return (LoadU32(data_ + position) * 2654435761u) >> (32 - hash_bits_);
}

uint32_t MatchFinder::Extend(size_t position, uint32_t distance, uint32_t length) {
  if (distance != extended_distance_ || extended_end_ < position + length) {
    size_t end = position + length;
    while (end < size_ && data_[end] == data_[end - distance]) ++end;
    extended_distance_ = distance;
    extended_end_ = end;
  }
  return static_cast<uint32_t>(std::min<size_t>(extended_end_ - position, distance));
}

// The walk of a position begins with three reads that miss the cache: its hash head, the first
// candidate's tree node and bytes. Asking for them a few positions ahead overlaps those misses.
void MatchFinder::Prefetch(size_t position) const {
  constexpr size_t kHeadAhead = 8;
  constexpr size_t kNodeAhead = 2;
  if (position + kHeadAhead + 4 <= size_) __builtin_prefetch(&heads_[Hash(position + kHeadAhead)]);
  if (position + kNodeAhead + 4 <= size_) {
    const uint32_t candidate = heads_[Hash(position + kNodeAhead)];
    if (candidate != kNone && position + kNodeAhead - candidate < options_.Window) {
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
  const size_t behind = std::min<size_t>(position - period_start_, options_.Window - 1);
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

void MatchFinder::Find(size_t position, std::vector<Match>* matches) {
  const size_t remaining = size_ - position;
  if (remaining < 4) return;
  const uint32_t limit = static_cast<uint32_t>(std::min<size_t>(options_.NiceLength, remaining));
  const uint32_t window = options_.Window;
  const uint32_t here = static_cast<uint32_t>(position);

  Prefetch(position);
  uint32_t& head = heads_[Hash(position)];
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
  if (period > 1) AddPeriodic(position, period, period_length);
  UpdateFar(position);
  if (position < far_end_) {
    found_.push_back({static_cast<uint32_t>(std::min<size_t>(far_end_ - position, far_distance_)),
                      far_distance_});
  }
  if (period > 1 || position < far_end_) {
    std::sort(found_.begin(), found_.end(),
              [](const Match& a, const Match& b) { return a.Distance < b.Distance; });
  }
  uint32_t longest = 3;
  for (const Match& m : found_) {
    if (m.Length > longest) {
      matches->push_back(m);
      longest = m.Length;
    }
  }
}

}  // namespace qelu
