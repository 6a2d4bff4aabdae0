#pragma once
// The encoder of the archive's LZ stream (see src/archive/codec.h). The codes of the format are
// fixed, so the token sequence is chosen by an exact shortest-path parse over the matches found:
// within each block of the parse (32 Ki positions) the output is the smallest that the match
// finder's candidates allow. Deterministic: the same input and level give the same bytes, whatever
// the number of threads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace qelu::pack {

enum class CompressionLevel {
  kDefault,  // a shallow search (32 tree nodes per position, 4 MiB window): MB/s
  kMaximum,  // a deep search (1024 nodes) for the smallest output
};

// Told the input bytes done, now and then, on the calling thread.
using CompressProgress = std::function<void(size_t bytes_done)>;

// Returns the whole stream (magic, size, tokens). Throws std::length_error when size is above
// kMaxDecompressedSize, which the decoder refuses. An input of more than one parse block is coded
// on two threads unless threads is 1 (0: as many as the machine has cores, at most two); the stream
// does not depend on it.
std::vector<uint8_t> Compress(const uint8_t* data, size_t size,
                              CompressionLevel level = CompressionLevel::kDefault,
                              const CompressProgress& progress = {}, unsigned threads = 0);

}  // namespace qelu::pack
