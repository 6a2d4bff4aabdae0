#pragma once
// The parse of one block: the token sequence of the fewest bits that the matches found allow. The
// codes of the format are fixed, so this is an exact shortest path over the block's positions.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/pack/compress/match_finder.h"
#include "tools/pack/compress/min_table.h"
#include "tools/pack/compress/stream_writer.h"

namespace qelu::pack {

// The parse runs over blocks of this many positions; a token never crosses a block's end, which
// costs a few bits per block and bounds the parser's tables (some 12 MB) and the matches that the
// finder hands over.
inline constexpr uint32_t kBlockSize = uint32_t{1} << 15;

// A block's token sequence as the parse chose it, with the bits the parse counted for it.
struct ParsedBlock {
  enum class TokenKind : uint8_t { kLiteralRun, kByteRun, kCopy };
  struct Token {
    TokenKind Kind;
    uint32_t Length;
    uint32_t Distance;
  };
  size_t Start = 0;
  std::vector<Token> Tokens;
  uint64_t Bits = 0;
};

// Writes the block's tokens (data is the whole input).
void EmitBlock(const uint8_t* data, const ParsedBlock& block, StreamWriter* writer);

class BlockParser {
 public:
  explicit BlockParser(const uint8_t* data);

  // Chooses the cheapest token sequence for the block at start from the matches of every lane.
  // far[i] is a copy from beyond the finder's window at position start + i (of length 0 where
  // there is none).
  void Choose(size_t start, std::span<const BlockMatches> lanes, const std::vector<Match>& far,
              ParsedBlock* parsed);

  // A token's count or length as a number of the format: the values whose number takes the same
  // bits form a class, so the parse needs one range query per class instead of one per length.
  struct LengthClass {
    uint32_t First;  // shortest token length of the class
    uint32_t Last;   // longest
    int Bits;        // the number's bits
  };

 private:
  using TokenKind = ParsedBlock::TokenKind;
  using Choice = ParsedBlock::Token;

  void FindRuns();
  void ChooseBackwards(std::span<const BlockMatches> lanes, const std::vector<Match>& far);

  const uint8_t* data_;
  size_t start_ = 0;
  uint32_t length_ = 0;
  const std::vector<LengthClass> literal_classes_;
  const std::vector<LengthClass> byte_run_classes_;
  const std::vector<LengthClass> copy_classes_;
  std::vector<uint32_t> run_;
  SuffixMinTable costs_;
  SuffixMinTable literal_keys_;
  std::vector<Choice> choices_;
};

}  // namespace qelu::pack
