#pragma once
// The encoder of the archive's LZ stream (see src/archive/codec.h): the token sequence is chosen
// by a shortest-path parse over the matches found, so the output is the smallest that the match
// finder's candidates allow. Deterministic: the same input and level give the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qelu {

enum class CompressionLevel {
  kDefault,  // a few candidates per position: several MB/s
  kMaximum,  // a deep search for the smallest output
};

// Returns the whole stream (magic, size, tokens). Throws std::length_error when size is above
// kMaxDecompressedSize, which the decoder refuses.
std::vector<uint8_t> Compress(const uint8_t* data, size_t size,
                              CompressionLevel level = CompressionLevel::kDefault);

}  // namespace qelu
