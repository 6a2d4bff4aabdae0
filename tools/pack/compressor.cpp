#include "tools/pack/compressor.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "archive/codec.h"
#include "tools/pack/block_parser.h"
#include "tools/pack/far_finder.h"
#include "tools/pack/match_finder.h"
#include "tools/pack/stream_writer.h"

namespace qelu {
namespace {

// The match finders' lanes: fixed, so that the stream does not depend on the threads.
constexpr uint32_t kLanes = 2;
// Blocks whose matches may be held at a time: the finders run that far ahead of the stream.
constexpr size_t kSlots = 4;

MatchFinderOptions OptionsFor(CompressionLevel level) {
  // The tree's window bounds the memory (8 bytes a position); repeats from farther back are the
  // far finder's. A lane finds the blocks of the slots ahead of the stream, and every lane has
  // found those behind it.
  constexpr uint32_t kLead = kSlots * kBlockSize;
  if (level == CompressionLevel::kMaximum) {
    return {.Window = uint32_t{1} << 22, .Depth = 1024, .NiceLength = 512, .Lanes = kLanes,
            .Lead = kLead};
  }
  return {.Window = uint32_t{1} << 22, .Depth = 32, .NiceLength = 48, .Lanes = kLanes,
          .Lead = kLead};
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

// Each thread finds the matches of its lanes for every block, and parses and writes every
// threads-th block, once all lanes have found that block's matches and the block before is
// written. The finders run ahead of the stream by a few blocks.
class BlockScheduler {
 public:
  BlockScheduler(const uint8_t* data, size_t size, CompressionLevel level, unsigned threads,
                 StreamWriter* writer)
      : data_(data),
        size_(size),
        blocks_((size + kBlockSize - 1) / kBlockSize),
        threads_(threads),
        writer_(writer),
        far_(data, size, ReachOf(OptionsFor(level))) {
    finders_.emplace_back(data, size, OptionsFor(level));
    for (uint32_t lane = 1; lane < kLanes; ++lane) finders_.emplace_back(finders_[0], lane);
  }

  // The work of thread number thread; progress is told by thread 0.
  void Run(unsigned thread, const CompressProgress& progress) {
    try {
      Work(thread, progress);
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

  template <typename Ready>
  void WaitFor(std::unique_lock<std::mutex>& lock, Ready ready) {
    changed_.wait(lock, [&] { return error_ || ready(); });
    if (error_) throw Stopped{};
  }

  void Work(unsigned thread, const CompressProgress& progress) {
    BlockParser parser(data_);
    std::vector<Match> far;
    for (size_t block = 0; block < blocks_; ++block) {
      const size_t start = block * kBlockSize;
      const auto length = static_cast<uint32_t>(std::min<size_t>(kBlockSize, size_ - start));
      std::array<BlockMatches, kLanes>& slot = slots_[block % kSlots];
      {
        std::unique_lock<std::mutex> lock(mutex_);
        WaitFor(lock, [&] { return written_ + kSlots > block; });
      }
      for (uint32_t lane = thread; lane < kLanes; lane += threads_) {
        FindLane(lane, start, length, &slot[lane]);
        std::lock_guard<std::mutex> lock(mutex_);
        found_[lane] = block + 1;
        changed_.notify_all();
      }
      if (block % threads_ != thread) continue;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        WaitFor(lock, [&] {
          return std::all_of(found_.begin(), found_.end(), [&](size_t n) { return n > block; });
        });
      }
      far_.Fill(start, length, &far);
      parser.Choose(start, slot, far);
      {
        std::unique_lock<std::mutex> lock(mutex_);
        WaitFor(lock, [&] { return written_ == block; });
      }
      // The blocks before are written and the next waits for this one: the writer is this
      // thread's alone.
      parser.Emit(writer_);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        written_ = block + 1;
        changed_.notify_all();
      }
      if (progress) progress(start + length);
    }
  }

  void FindLane(uint32_t lane, size_t start, uint32_t length, BlockMatches* block) {
    MatchFinder& finder = finders_[lane];
    block->Matches.clear();
    block->First.resize(size_t{length} + 1);
    for (uint32_t i = 0; i < length; ++i) {
      block->First[i] = static_cast<uint32_t>(block->Matches.size());
      if (finder.LaneOf(start + i) == lane) finder.Find(start + i, &block->Matches);
    }
    block->First[length] = static_cast<uint32_t>(block->Matches.size());
  }

  const uint8_t* data_;
  const size_t size_;
  const size_t blocks_;
  const unsigned threads_;
  StreamWriter* writer_;
  FarIndex far_;
  std::vector<MatchFinder> finders_;  // one per lane
  std::array<std::array<BlockMatches, kLanes>, kSlots> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::array<size_t, kLanes> found_{};  // blocks whose matches each lane has found
  size_t written_ = 0;                  // blocks written to the stream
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
  BlockScheduler scheduler(data, size, level, threads, &writer);
  {
    std::vector<std::jthread> helpers;
    for (unsigned thread = 1; thread < threads; ++thread) {
      helpers.emplace_back([&scheduler, thread] { scheduler.Run(thread, {}); });
    }
    scheduler.Run(0, progress);
  }
  if (scheduler.Error()) std::rethrow_exception(scheduler.Error());
  return writer.Finish();
}

}  // namespace qelu
