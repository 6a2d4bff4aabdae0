#include "tools/pack/compress/compressor.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "archive/codec.h"
#include "tools/pack/compress/block_parser.h"
#include "tools/pack/compress/far_finder.h"
#include "tools/pack/compress/match_finder.h"
#include "tools/pack/compress/stream_writer.h"

namespace qelu::pack {
namespace {

// The match finders' lanes: fixed, so that the stream does not depend on the threads. A lane's
// blocks are found in order by one thread at a time; the parses of the blocks go to whichever
// thread is free, which evens out a lane whose hashes are busier (a stretch of zeros is one
// lane's).
constexpr uint32_t kLanes = 2;
// Blocks whose matches may be held at a time: the finders run that far ahead of the stream.
constexpr size_t kSlots = 4;

MatchFinderOptions OptionsFor(CompressionLevel level) {
  // The tree's window bounds the memory (8 bytes a position); repeats from farther back are the
  // far finder's. A lane finds the blocks of the slots ahead of the stream, and every lane has
  // found those behind it.
  constexpr uint32_t kLead = kSlots * kBlockSize;
  if (level == CompressionLevel::kMaximum) {
    return {.Window = uint32_t{1} << 22,
            .Depth = 1024,
            .NiceLength = 512,
            .Lanes = kLanes,
            .Lead = kLead};
  }
  return {
      .Window = uint32_t{1} << 22, .Depth = 32, .NiceLength = 48, .Lanes = kLanes, .Lead = kLead};
}

// The distance beyond which repeats are the far finder's.
uint32_t ReachOf(const MatchFinderOptions& options) { return options.Window - options.Lead; }

// The far repeats of the whole input, found in order on behalf of whichever thread needs them
// first.
class FarIndex {
 public:
  FarIndex(const uint8_t* data, size_t size, uint32_t window) : finder_(data, size, window) {}

  // far[i] becomes the far copy at position start + i, for the length positions of a block.
  void Fill(size_t start, uint32_t length, std::vector<Match>* far) {
    far->assign(length, Match{});
    const size_t end = start + length;
    std::lock_guard<std::mutex> lock(mutex_);
    if (scanned_ < end) {
      finder_.Scan(end, &repeats_);
      scanned_ = end;
    }
    auto r = std::lower_bound(repeats_.begin(), repeats_.end(), start,
                              [](const FarRepeat& repeat, size_t at) { return repeat.End <= at; });
    for (; r != repeats_.end() && r->Start < end; ++r) {
      for (size_t p = std::max(r->Start, start); p < std::min(r->End, end); ++p) {
        (*far)[p - start] = {static_cast<uint32_t>(std::min<size_t>(r->End - p, r->Distance)),
                             r->Distance};
      }
    }
  }

 private:
  std::mutex mutex_;
  FarFinder finder_;
  size_t scanned_ = 0;
  std::vector<FarRepeat> repeats_;
};

// The work is cut into tasks, which the threads take as they come free: finding one lane's
// matches for a block (each lane's blocks in order), parsing a block once every lane has found its
// matches, and writing the parsed blocks in order. The finders run ahead of the stream by a few
// blocks.
class BlockScheduler {
 public:
  BlockScheduler(const uint8_t* data, size_t size, CompressionLevel level, StreamWriter* writer)
      : data_(data),
        size_(size),
        blocks_((size + kBlockSize - 1) / kBlockSize),
        writer_(writer),
        far_(data, size, ReachOf(OptionsFor(level))) {
    finders_.emplace_back(data, size, OptionsFor(level));
    for (uint32_t lane = 1; lane < kLanes; ++lane) finders_.emplace_back(finders_[0], lane);
  }

  // The work of one thread; progress is told on the thread that passes it.
  void Run(const CompressProgress& progress) {
    try {
      Work(progress);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!error_) error_ = std::current_exception();
      changed_.notify_all();
    }
  }

  std::exception_ptr Error() const { return error_; }

 private:
  // Thrown in a thread that waits while another has failed; the other's error is the one told.
  struct Stopped {};

  enum class TaskKind { kNone, kFind, kParse, kWrite };
  struct Task {
    TaskKind Kind = TaskKind::kNone;
    size_t Block = 0;
    uint32_t Lane = 0;
  };

  struct Slot {
    std::array<BlockMatches, kLanes> Lanes;
    ParsedBlock Parsed;
    bool Ready = false;  // parsed, not yet written
  };

  void Work(const CompressProgress& progress) {
    BlockParser parser(data_);
    std::vector<Match> far;
    size_t told = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (error_) throw Stopped{};
      if (progress && written_ > told) {
        told = written_;
        lock.unlock();
        progress(std::min(told * kBlockSize, size_));
        lock.lock();
        continue;
      }
      if (written_ == blocks_) return;
      const Task task = Take();
      if (task.Kind == TaskKind::kNone) {
        changed_.wait(lock);
        continue;
      }
      lock.unlock();
      Perform(task, &parser, &far);
      lock.lock();
      Finish(task);
      changed_.notify_all();
    }
  }

  // The next task that can start, under the lock: writing first, as it frees a slot, then the
  // oldest parse, then the lane furthest behind.
  Task Take() {
    if (!writing_ && slots_[written_ % kSlots].Ready) {
      writing_ = true;
      return {TaskKind::kWrite, written_, 0};
    }
    if (parsed_ < blocks_ &&
        std::all_of(found_.begin(), found_.end(), [&](size_t n) { return n > parsed_; })) {
      return {TaskKind::kParse, parsed_++, 0};
    }
    Task task;
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
      const size_t block = found_[lane];
      if (finding_[lane] || block == blocks_ || block >= written_ + kSlots) continue;
      if (task.Kind == TaskKind::kNone || block < task.Block) task = {TaskKind::kFind, block, lane};
    }
    if (task.Kind == TaskKind::kFind) finding_[task.Lane] = true;
    return task;
  }

  void Perform(const Task& task, BlockParser* parser, std::vector<Match>* far) {
    Slot& slot = slots_[task.Block % kSlots];
    const size_t start = task.Block * kBlockSize;
    const auto length = static_cast<uint32_t>(std::min<size_t>(kBlockSize, size_ - start));
    switch (task.Kind) {
      case TaskKind::kFind:
        finders_[task.Lane].FindBlock(start, length, &slot.Lanes[task.Lane]);
        break;
      case TaskKind::kParse:
        far_.Fill(start, length, far);
        parser->Choose(start, slot.Lanes, *far, &slot.Parsed);
        break;
      case TaskKind::kWrite:
        EmitBlock(data_, slot.Parsed, writer_);
        break;
      case TaskKind::kNone:
        break;
    }
  }

  void Finish(const Task& task) {
    Slot& slot = slots_[task.Block % kSlots];
    switch (task.Kind) {
      case TaskKind::kFind:
        finding_[task.Lane] = false;
        ++found_[task.Lane];
        break;
      case TaskKind::kParse:
        slot.Ready = true;
        break;
      case TaskKind::kWrite:
        slot.Ready = false;
        writing_ = false;
        ++written_;
        break;
      case TaskKind::kNone:
        break;
    }
  }

  const uint8_t* data_;
  const size_t size_;
  const size_t blocks_;
  StreamWriter* writer_;
  FarIndex far_;
  std::vector<MatchFinder> finders_;  // one per lane
  std::array<Slot, kSlots> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::array<size_t, kLanes> found_{};  // blocks whose matches each lane has found
  std::array<bool, kLanes> finding_{};  // a thread is finding the lane's next block
  size_t parsed_ = 0;                   // blocks parsed or being parsed
  bool writing_ = false;
  size_t written_ = 0;  // blocks written to the stream
  std::exception_ptr error_;
};

}  // namespace

std::vector<uint8_t> Compress(const uint8_t* data, size_t size, CompressionLevel level,
                              const CompressProgress& progress, unsigned threads) {
  if (size > static_cast<uint64_t>(kMaxDecompressedSize)) {
    throw std::length_error("input too large for the archive stream");
  }
  StreamWriter writer(static_cast<int32_t>(size));
  if (size == 0) return writer.Finish();
  if (threads == 0) threads = std::thread::hardware_concurrency();
  threads = std::clamp(threads, 1u, kLanes);
  if (size <= kBlockSize) threads = 1;
  BlockScheduler scheduler(data, size, level, &writer);
  {
    std::vector<std::jthread> helpers;
    for (unsigned thread = 1; thread < threads; ++thread) {
      helpers.emplace_back([&scheduler] { scheduler.Run({}); });
    }
    scheduler.Run(progress);
  }
  if (scheduler.Error()) std::rethrow_exception(scheduler.Error());
  return writer.Finish();
}

}  // namespace qelu::pack
