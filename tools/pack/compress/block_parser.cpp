#include "tools/pack/compress/block_parser.h"

#include <algorithm>
#include <stdexcept>

namespace qelu::pack {
namespace {

std::vector<BlockParser::LengthClass> ClassesOf(int base, int step, uint32_t offset) {
  std::vector<BlockParser::LengthClass> classes;
  uint64_t first = 0;
  for (int ones = 0; first <= kBlockSize; ++ones) {
    const int width = std::min(base + ones * step, 32);
    const uint64_t last = (uint64_t{1} << width) - 1;
    classes.push_back({static_cast<uint32_t>(first + offset),
                       static_cast<uint32_t>(std::min<uint64_t>(last + offset, kBlockSize)),
                       NumberBits(first, base, step)});
    first = last + 1;
  }
  return classes;
}

}  // namespace

BlockParser::BlockParser(const uint8_t* data)
    : data_(data),
      literal_classes_(ClassesOf(2, 2, 1)),
      byte_run_classes_(ClassesOf(1, 1, 3)),
      copy_classes_(ClassesOf(2, 1, 4)) {}

void BlockParser::Choose(size_t start, std::span<const BlockMatches> lanes,
                         const std::vector<Match>& far, ParsedBlock* parsed) {
  start_ = start;
  length_ = static_cast<uint32_t>(lanes[0].First.size() - 1);
  FindRuns();
  ChooseBackwards(lanes, far);
  parsed->Start = start;
  parsed->Tokens.clear();
  for (uint32_t i = 0; i < length_; i += choices_[i].Length) parsed->Tokens.push_back(choices_[i]);
  parsed->Bits = KeyOf(costs_.Min(0, 0));
}

void BlockParser::FindRuns() {
  run_.resize(length_);
  for (uint32_t i = length_; i-- > 0;) {
    const bool same = i + 1 < length_ && data_[start_ + i] == data_[start_ + i + 1];
    run_[i] = same ? run_[i + 1] + 1 : 1;
  }
}

// cost(i) is the fewest bits that code the block from position i to its end; each token's
// lengths are grouped by class, and the best end within a class is one range query.
void BlockParser::ChooseBackwards(std::span<const BlockMatches> lanes,
                                  const std::vector<Match>& far) {
  const uint32_t length = length_;
  costs_.Reset(length);
  literal_keys_.Reset(length);
  choices_.resize(length);
  costs_.Add(length, 0);
  literal_keys_.Add(length, 8 * length);
  for (uint32_t i = length; i-- > 0;) {
    const uint32_t room = length - i;
    uint64_t best = UINT64_MAX;
    Choice choice{};
    auto consider = [&](uint64_t bits, TokenKind kind, KeyedPosition end, uint32_t distance) {
      if (bits < best) {
        best = bits;
        choice = {kind, PositionOf(end) - i, distance};
      }
    };
    // Literal runs: the key of an end j is cost(j) + 8 j, so 8 bits per byte come with it.
    for (const LengthClass& c : literal_classes_) {
      if (c.First > room) break;
      const KeyedPosition end = literal_keys_.Min(i + c.First, i + std::min(c.Last, room));
      consider(kLiteralRunFixedBits + c.Bits + uint64_t{KeyOf(end)} - 8ull * i,
               TokenKind::kLiteralRun, end, 0);
    }
    const uint32_t run = run_[i];
    for (const LengthClass& c : byte_run_classes_) {
      if (c.First > run) break;
      const KeyedPosition end = costs_.Min(i + c.First, i + std::min(c.Last, run));
      consider(kByteRunFixedBits + c.Bits + uint64_t{KeyOf(end)}, TokenKind::kByteRun, end, 0);
    }
    // Each match serves the lengths above the one before it: those have no nearer source.
    uint32_t covered = 3;
    auto consider_copy = [&](const Match& match) {
      const uint32_t longest = std::min(match.Length, room);
      if (longest <= covered) return;
      const int distance_bits = DistanceBits(match.Distance);
      for (const LengthClass& c : copy_classes_) {
        if (c.First > longest) break;
        if (c.Last <= covered) continue;
        const KeyedPosition end =
            costs_.Min(i + std::max(c.First, covered + 1), i + std::min(c.Last, longest));
        consider(kCopyFixedBits + c.Bits + distance_bits + uint64_t{KeyOf(end)}, TokenKind::kCopy,
                 end, match.Distance);
      }
      covered = longest;
    };
    for (const BlockMatches& lane : lanes) {
      for (uint32_t m = lane.First[i]; m < lane.First[i + 1]; ++m) consider_copy(lane.Matches[m]);
    }
    // A far repeat lies beyond the finder's window, so it is the farthest source.
    consider_copy(far[i]);
    choices_[i] = choice;
    costs_.Add(i, static_cast<uint32_t>(best));
    literal_keys_.Add(i, static_cast<uint32_t>(best + 8ull * i));
  }
}

void EmitBlock(const uint8_t* data, const ParsedBlock& block, StreamWriter* writer) {
  const uint64_t before = writer->BitCount();
  size_t at = block.Start;
  for (const ParsedBlock::Token& token : block.Tokens) {
    switch (token.Kind) {
      case ParsedBlock::TokenKind::kLiteralRun:
        writer->LiteralRun(data + at, token.Length);
        break;
      case ParsedBlock::TokenKind::kByteRun:
        writer->ByteRun(data[at], token.Length);
        break;
      case ParsedBlock::TokenKind::kCopy:
        writer->Copy(token.Length, token.Distance);
        break;
    }
    at += token.Length;
  }
  // The costs the parse compared must be the bits the writer spends, or its choices mean nothing.
  if (writer->BitCount() - before != block.Bits) {
    throw std::logic_error("the parse's cost differs from the stream written");
  }
}

}  // namespace qelu::pack
