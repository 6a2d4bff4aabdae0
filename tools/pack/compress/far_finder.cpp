#include "tools/pack/compress/far_finder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qelu::pack {
namespace {

// A far repeat is at least this long: the shortest whose bits a far distance does not eat up.
constexpr size_t kFarLength = 16;
// One position in 2^kSelectBits is an anchor.
constexpr int kSelectBits = 2;
// Each byte moves the hash this far, so that a 32-bit hash depends on the last kFarLength bytes.
constexpr int kShift = 32 / kFarLength;
constexpr uint32_t kNone = UINT32_MAX;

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

FarFinder::FarFinder(const uint8_t* data, size_t size, uint32_t window)
    : data_(data), size_(size), window_(window) {
  // About one slot per anchor; the newest anchor of a slot wins.
  table_bits_ = 10;
  while (table_bits_ < 22 && (size_t{1} << (table_bits_ + kSelectBits)) < size) ++table_bits_;
  if (size > window) table_.assign(size_t{1} << table_bits_, kNone);
  for (size_t i = 0; i + 1 < kFarLength && i < size; ++i) {
    hash_ = (hash_ << kShift) + kGear[data[i]];
  }
}

void FarFinder::Scan(size_t end, std::vector<FarRepeat>* repeats) {
  end = std::min(end, size_ >= kFarLength ? size_ - kFarLength + 1 : 0);
  if (table_.empty()) position_ = std::max(position_, end);
  for (; position_ < end; ++position_) {
    const size_t position = position_;
    hash_ = (hash_ << kShift) + kGear[data_[position + kFarLength - 1]];
    if (hash_ >> (32 - kSelectBits) != 0) continue;
    uint32_t& slot = table_[(hash_ * 2654435761u) >> (32 - table_bits_)];
    const uint32_t candidate = slot;
    slot = static_cast<uint32_t>(position);
    // Within the window the match finder finds the repeat itself.
    if (candidate == kNone || position < end_ || position - candidate < window_) continue;
    const uint8_t* earlier = data_ + candidate;
    const uint8_t* current = data_ + position;
    if (std::memcmp(earlier, current, kFarLength) != 0) continue;
    size_t length = kFarLength;
    while (position + length < size_ && earlier[length] == current[length]) ++length;
    end_ = position + length;
    repeats->push_back({position, end_, static_cast<uint32_t>(position - candidate)});
  }
}

}  // namespace qelu::pack
