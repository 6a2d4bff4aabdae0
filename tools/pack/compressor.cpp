#include "tools/pack/compressor.h"

#include <algorithm>
#include <stdexcept>

#include "archive/codec.h"
#include "tools/pack/match_finder.h"
#include "tools/pack/min_table.h"
#include "tools/pack/stream_writer.h"

namespace qelu {
namespace {

// The parse runs over blocks of this many positions; a token never crosses a block's end, which
// costs a few bits per block and bounds the parser's tables.
constexpr uint32_t kBlockSize = uint32_t{1} << 18;

MatchFinderOptions OptionsFor(CompressionLevel level) {
  if (level == CompressionLevel::kMaximum) {
    return {.Window = uint32_t{1} << 30, .Depth = 1024, .NiceLength = 512};
  }
  return {.Window = uint32_t{1} << 25, .Depth = 12, .NiceLength = 48};
}

// A token's count or length as a number of the format: the values whose number takes the same
// bits form a class, so the parse needs one range query per class instead of one per length.
struct LengthClass {
  uint32_t First;  // shortest token length of the class
  uint32_t Last;   // longest
  int Bits;        // the number's bits
};

std::vector<LengthClass> ClassesOf(int base, int step, uint32_t offset) {
  std::vector<LengthClass> classes;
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

enum class TokenKind : uint8_t { kLiteralRun, kByteRun, kCopy };

struct Choice {
  TokenKind Kind;
  uint32_t Length;
  uint32_t Distance;
};

class BlockParser {
 public:
  BlockParser(const uint8_t* data, size_t size, CompressionLevel level)
      : data_(data), finder_(data, size, OptionsFor(level)) {}

  // Chooses the cheapest token sequence for the block at start and writes it.
  void Parse(size_t start, uint32_t length, StreamWriter* writer) {
    FindMatches(start, length);
    ChooseBackwards(start, length);
    const uint64_t before = writer->BitCount();
    Emit(start, length, writer);
    // The costs the parse compared must be the bits the writer spends, or its choices mean nothing.
    if (writer->BitCount() - before != KeyOf(costs_.Min(0, 0))) {
      throw std::logic_error("the parse's cost differs from the stream written");
    }
  }

 private:
  void FindMatches(size_t start, uint32_t length) {
    matches_.clear();
    first_match_.resize(size_t{length} + 1);
    for (uint32_t i = 0; i < length; ++i) {
      first_match_[i] = static_cast<uint32_t>(matches_.size());
      finder_.Find(start + i, &matches_);
    }
    first_match_[length] = static_cast<uint32_t>(matches_.size());
    run_.resize(length);
    for (uint32_t i = length; i-- > 0;) {
      const bool same = i + 1 < length && data_[start + i] == data_[start + i + 1];
      run_[i] = same ? run_[i + 1] + 1 : 1;
    }
  }

  // cost(i) is the fewest bits that code the block from position i to its end; each token's
  // lengths are grouped by class, and the best end within a class is one range query.
  void ChooseBackwards(size_t start, uint32_t length) {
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
      for (uint32_t m = first_match_[i]; m < first_match_[i + 1]; ++m) {
        const uint32_t longest = std::min(matches_[m].Length, room);
        if (longest <= covered) continue;
        const int distance_bits = NumberBits(matches_[m].Distance - 4, 12, 2);
        for (const LengthClass& c : copy_classes_) {
          if (c.First > longest) break;
          if (c.Last <= covered) continue;
          const KeyedPosition end =
              costs_.Min(i + std::max(c.First, covered + 1), i + std::min(c.Last, longest));
          consider(kCopyFixedBits + c.Bits + distance_bits + uint64_t{KeyOf(end)}, TokenKind::kCopy,
                   end, matches_[m].Distance);
        }
        covered = longest;
      }
      choices_[i] = choice;
      costs_.Add(i, static_cast<uint32_t>(best));
      literal_keys_.Add(i, static_cast<uint32_t>(best + 8ull * i));
    }
  }

  void Emit(size_t start, uint32_t length, StreamWriter* writer) const {
    for (uint32_t i = 0; i < length;) {
      const Choice& c = choices_[i];
      switch (c.Kind) {
        case TokenKind::kLiteralRun:
          writer->LiteralRun(data_ + start + i, c.Length);
          break;
        case TokenKind::kByteRun:
          writer->ByteRun(data_[start + i], c.Length);
          break;
        case TokenKind::kCopy:
          writer->Copy(c.Length, c.Distance);
          break;
      }
      i += c.Length;
    }
  }

  const uint8_t* data_;
  MatchFinder finder_;
  const std::vector<LengthClass> literal_classes_ = ClassesOf(2, 2, 1);
  const std::vector<LengthClass> byte_run_classes_ = ClassesOf(1, 1, 3);
  const std::vector<LengthClass> copy_classes_ = ClassesOf(2, 1, 4);
  std::vector<Match> matches_;
  std::vector<uint32_t> first_match_;
  std::vector<uint32_t> run_;
  SuffixMinTable costs_;
  SuffixMinTable literal_keys_;
  std::vector<Choice> choices_;
};

}  // namespace

std::vector<uint8_t> Compress(const uint8_t* data, size_t size, CompressionLevel level) {
  if (size > static_cast<uint64_t>(kMaxDecompressedSize)) {
    throw std::length_error("input too large for the archive stream");
  }
  StreamWriter writer(static_cast<int32_t>(size));
  if (size > 0) {
    BlockParser parser(data, size, level);
    for (size_t start = 0; start < size; start += kBlockSize) {
      parser.Parse(start, static_cast<uint32_t>(std::min<size_t>(kBlockSize, size - start)),
                   &writer);
    }
  }
  return writer.Finish();
}

}  // namespace qelu
