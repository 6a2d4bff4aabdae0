#include "tools/pack/compressor.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "archive/codec.h"
#include "tools/pack/match_finder.h"
#include "tools/pack/min_table.h"
#include "tools/pack/stream_writer.h"

namespace qelu {
namespace {

// The parse runs over blocks of this many positions; a token never crosses a block's end, which
// costs a few bits per block and bounds the parser's tables (some 12 MB) and the matches that the
// finder hands over.
constexpr uint32_t kBlockSize = uint32_t{1} << 16;

MatchFinderOptions OptionsFor(CompressionLevel level) {
  // The tree's window bounds the memory (8 bytes a position); repeats from farther back are the
  // anchor table's.
  if (level == CompressionLevel::kMaximum) {
    return {.Window = uint32_t{1} << 22, .Depth = 1024, .NiceLength = 512};
  }
  return {.Window = uint32_t{1} << 22, .Depth = 16, .NiceLength = 48};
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

// The matches of one block's positions: those of position i are Matches[First[i]..First[i + 1]).
struct BlockMatches {
  std::vector<Match> Matches;
  std::vector<uint32_t> First;
};

void FindBlockMatches(MatchFinder& finder, size_t start, uint32_t length, BlockMatches* block) {
  block->Matches.clear();
  block->First.resize(size_t{length} + 1);
  for (uint32_t i = 0; i < length; ++i) {
    block->First[i] = static_cast<uint32_t>(block->Matches.size());
    finder.Find(start + i, &block->Matches);
  }
  block->First[length] = static_cast<uint32_t>(block->Matches.size());
}

// The match finder is sequential (each position's search updates the tree the next one walks),
// while a block's parse needs only that block's matches. So the finder runs ahead on a thread of
// its own, a few blocks at most, and the parse takes the blocks in order: both cores work, and the
// matches, hence the stream, are those of a single thread.
class MatchPipeline {
 public:
  MatchPipeline(const uint8_t* data, size_t size, CompressionLevel level)
      : size_(size), finder_(data, size, OptionsFor(level)) {
    if (size_ > kBlockSize) thread_ = std::thread([this] { FindAll(); });
  }
  ~MatchPipeline() {
    if (thread_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
      }
      changed_.notify_all();
      thread_.join();
    }
  }
  MatchPipeline(const MatchPipeline&) = delete;
  MatchPipeline& operator=(const MatchPipeline&) = delete;

  // The matches of block number index (blocks are taken in order, each once); valid until the
  // next call.
  const BlockMatches& Take(size_t index) {
    if (!thread_.joinable()) {
      FindBlockMatches(finder_, index * kBlockSize, BlockLength(index), &slots_[0]);
      return slots_[0];
    }
    std::unique_lock<std::mutex> lock(mutex_);
    taken_ = index;  // the block before is done with: its slot may be filled again
    changed_.notify_all();
    changed_.wait(lock, [&] { return found_ > index || error_; });
    if (error_) std::rethrow_exception(error_);
    return slots_[index % kSlots];
  }

 private:
  static constexpr size_t kSlots = 3;

  uint32_t BlockLength(size_t index) const {
    return static_cast<uint32_t>(std::min<size_t>(kBlockSize, size_ - index * kBlockSize));
  }

  void FindAll() {
    try {
      const size_t blocks = (size_ + kBlockSize - 1) / kBlockSize;
      for (size_t index = 0; index < blocks; ++index) {
        {
          // A slot is free once the parse has moved past the block it held.
          std::unique_lock<std::mutex> lock(mutex_);
          changed_.wait(lock, [&] { return stopped_ || index < taken_ + kSlots; });
          if (stopped_) return;
        }
        FindBlockMatches(finder_, index * kBlockSize, BlockLength(index), &slots_[index % kSlots]);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          found_ = index + 1;
        }
        changed_.notify_all();
      }
    } catch (...) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = std::current_exception();
      }
      changed_.notify_all();
    }
  }

  const size_t size_;
  MatchFinder finder_;
  BlockMatches slots_[kSlots];
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t found_ = 0;  // blocks whose matches are in their slots
  size_t taken_ = 0;  // the block the parse works on
  bool stopped_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

class BlockParser {
 public:
  explicit BlockParser(const uint8_t* data) : data_(data) {}

  // Chooses the cheapest token sequence for the block at start and writes it.
  void Parse(size_t start, const BlockMatches& block, StreamWriter* writer) {
    const uint32_t length = static_cast<uint32_t>(block.First.size() - 1);
    FindRuns(start, length);
    ChooseBackwards(length, block);
    const uint64_t before = writer->BitCount();
    Emit(start, length, writer);
    // The costs the parse compared must be the bits the writer spends, or its choices mean nothing.
    if (writer->BitCount() - before != KeyOf(costs_.Min(0, 0))) {
      throw std::logic_error("the parse's cost differs from the stream written");
    }
  }

 private:
  void FindRuns(size_t start, uint32_t length) {
    run_.resize(length);
    for (uint32_t i = length; i-- > 0;) {
      const bool same = i + 1 < length && data_[start + i] == data_[start + i + 1];
      run_[i] = same ? run_[i + 1] + 1 : 1;
    }
  }

  // cost(i) is the fewest bits that code the block from position i to its end; each token's
  // lengths are grouped by class, and the best end within a class is one range query.
  void ChooseBackwards(uint32_t length, const BlockMatches& block) {
    const std::vector<Match>& matches = block.Matches;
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
      for (uint32_t m = block.First[i]; m < block.First[i + 1]; ++m) {
        const uint32_t longest = std::min(matches[m].Length, room);
        if (longest <= covered) continue;
        const int distance_bits = NumberBits(matches[m].Distance - 4, 12, 2);
        for (const LengthClass& c : copy_classes_) {
          if (c.First > longest) break;
          if (c.Last <= covered) continue;
          const KeyedPosition end =
              costs_.Min(i + std::max(c.First, covered + 1), i + std::min(c.Last, longest));
          consider(kCopyFixedBits + c.Bits + distance_bits + uint64_t{KeyOf(end)}, TokenKind::kCopy,
                   end, matches[m].Distance);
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
  const std::vector<LengthClass> literal_classes_ = ClassesOf(2, 2, 1);
  const std::vector<LengthClass> byte_run_classes_ = ClassesOf(1, 1, 3);
  const std::vector<LengthClass> copy_classes_ = ClassesOf(2, 1, 4);
  std::vector<uint32_t> run_;
  SuffixMinTable costs_;
  SuffixMinTable literal_keys_;
  std::vector<Choice> choices_;
};

}  // namespace

std::vector<uint8_t> Compress(const uint8_t* data, size_t size, CompressionLevel level,
                              const CompressProgress& progress) {
  if (size > static_cast<uint64_t>(kMaxDecompressedSize)) {
    throw std::length_error("input too large for the archive stream");
  }
  StreamWriter writer(static_cast<int32_t>(size));
  if (size > 0) {
    MatchPipeline pipeline(data, size, level);
    BlockParser parser(data);
    for (size_t index = 0, start = 0; start < size; ++index, start += kBlockSize) {
      parser.Parse(start, pipeline.Take(index), &writer);
      if (progress) progress(std::min(start + kBlockSize, size));
    }
  }
  return writer.Finish();
}

}  // namespace qelu
