#pragma once
// The encoder of the archive's LZ stream (see src/archive/codec.h). The codes of the format are
// fixed, so the token sequence is chosen by an exact shortest-path parse over the matches found:
// within each block of the parse (256 Ki positions) the output is the smallest that the match
// finder's candidates allow. Deterministic: the same input and level give the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qelu {

enum class CompressionLevel {
  kDefault,  // a shallow search (12 tree nodes per position, 32 MiB window): MB/s
  kMaximum,  // a deep search (1024 nodes, the whole input) for the smallest output
};

// Returns the whole stream (magic, size, tokens). Throws std::length_error when size is above
// kMaxDecompressedSize, which the decoder refuses.
std::vector<uint8_t> Compress(const uint8_t* data, size_t size,
                              CompressionLevel level = CompressionLevel::kDefault);

}  // namespace qelu
