// Searching with the flag word, star patterns, and replace.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/string.h"
#include "core/string_chars.h"

namespace qelu {

namespace {

// A span of pattern bytes that is not terminated; only Length bounds it.
struct Piece {
  const char* Text;
  int Length;
};

// Cuts text at every single '*'; "**" is a literal '*' inside a piece. The pieces point into
// storage, which receives the text without the escapes.
std::vector<Piece> CutAtStars(const char* text, int length, String& storage) {
  // ends gets the storage length at each single star, so piece k ends at ends[k]. For "a*b**c",
  // storage gets "ab*c" and ends gets 1 and 4, giving the pieces "a" and "b*c".
  std::vector<int> ends;
  storage.Clear();
  for (int i = 0; i < length; ++i) {
    if (text[i] != '*') {
      storage.Append(text[i]);
    } else if (i + 1 < length && text[i + 1] == '*') {
      storage.Append('*');
      ++i;
    } else {
      ends.push_back(storage.Length());
    }
  }
  // The last piece always closes at the end, so n single stars give n + 1 pieces, with empty ones
  // for a leading, trailing or adjacent star.
  ends.push_back(storage.Length());
  // Pointers are taken only once storage is complete, since a later Append could move its bytes;
  // the pieces stay valid while storage lives unchanged.
  std::vector<Piece> pieces;
  int begin = 0;
  for (int end : ends) {
    pieces.push_back({storage.c_str() + begin, end - begin});
    begin = end;
  }
  return pieces;
}

// In character-set mode only the byte at at is tested, against each pattern byte. Otherwise length
// bytes are compared, with '?' matching any byte under kFindWildcards, so the caller must leave
// length bytes after at.
bool MatchesAt(const char* at, const char* pattern, int length, unsigned flags) {
  const bool ignore_case = flags & kFindIgnoreCase;
  if (flags & kFindCharacterSet) {
    for (int k = 0; k < length; ++k) {
      if (chars::Same(*at, pattern[k], ignore_case)) return true;
    }
    return false;
  }
  for (int k = 0; k < length; ++k) {
    if ((flags & kFindWildcards) && pattern[k] == '?') continue;
    if (!chars::Same(at[k], pattern[k], ignore_case)) return false;
  }
  return true;
}

// A match is a whole word when the bytes just before and just after it are not word bytes, with
// the text's edges counting as non-word. kFindHighBytesInWords also counts bytes 128 and up as
// word bytes.
bool IsWholeWord(const char* text, int length, int pos, int match_length, unsigned flags) {
  const bool high = flags & kFindHighBytesInWords;
  if (pos > 0 && chars::IsWordChar(text[pos - 1], high)) return false;
  int after = pos + match_length;
  return after >= length || !chars::IsWordChar(text[after], high);
}

// A character-set search always matches one byte, however large the set is.
int MatchLength(const Piece& piece, unsigned flags) {
  return (flags & kFindCharacterSet) ? 1 : piece.Length;
}

// The search without star patterns; pattern is not empty.
int FindPiece(const char* text, int length, const Piece& pattern, int start, unsigned flags) {
  // last is the final position where a match still fits, so a pattern longer than the text finds
  // nothing.
  const int match_length = MatchLength(pattern, flags);
  const int last = length - match_length;
  if (last < 0) return -1;
  const bool backward = flags & kFindBackward;
  const int step = backward ? -1 : 1;
  // A backward search starts just before start, lowered to last, with start - 1 computed in 64
  // bits so it cannot overflow. A forward search starts at start, raised to 0.
  int pos =
      backward ? static_cast<int>(std::min<int64_t>(int64_t{start} - 1, last)) : std::max(start, 0);
  for (; backward ? pos >= 0 : pos <= last; pos += step) {
    // A quote jumps to its partner and the loop step then moves past it, so neither the quotes nor
    // the text between them is matched. An unpaired quote ends the search with -1.
    if ((flags & kFindSkipQuotes) && text[pos] == '"') {
      int other =
          backward ? chars::OpeningQuote(text, pos) : chars::ClosingQuote(text, length, pos);
      if (other < 0) return -1;
      pos = other;
      continue;
    }
    if (!MatchesAt(text + pos, pattern.Text, pattern.Length, flags)) continue;
    if ((flags & kFindWholeWord) && !IsWholeWord(text, length, pos, match_length, flags)) continue;
    return pos;
  }
  return -1;
}

// A line break between pieces keeps a star from spanning lines.
bool ContainsLineBreak(const char* text, int begin, int end) {
  for (int i = begin; i < end; ++i) {
    if (chars::IsLineBreak(text[i])) return true;
  }
  return false;
}

// A star pattern matched against one text; positions[i] is where piece i matched.
class StarSearch {
 public:
  // piece_flags_ keeps only the flags that apply to one piece. Every piece is searched forward,
  // and whole-word is tested on the whole match in Find.
  StarSearch(const char* text, int length, const std::vector<Piece>& pieces, unsigned flags)
      : text_(text),
        length_(length),
        pieces_(pieces),
        flags_(flags),
        piece_flags_(flags &
                     (kFindIgnoreCase | kFindWildcards | kFindSkipQuotes | kFindCharacterSet)),
        positions_(pieces.size()) {}

  // The start of the first piece's match, or -1.
  int Find(int start) {
    // Each round anchors the first piece at its next occurrence from from and then fits the rest
    // after it. A failed fit moves on by one byte; a whole-word failure resumes at the end of that
    // match.
    int from = std::max(start, 0);
    while (from <= length_) {
      int first = FindAt(0, from);
      if (first < 0) return -1;
      positions_[0] = first;
      if (MatchRest(1, PieceEnd(0))) {
        if (!(flags_ & kFindWholeWord) ||
            IsWholeWord(text_, length_, first, End() - first, flags_)) {
          return first;
        }
        from = std::max(End(), first + 1);
      } else {
        from = first + 1;
      }
    }
    return -1;
  }

  int End() const { return PieceEnd(static_cast<int>(pieces_.size()) - 1); }
  int Position(int i) const { return positions_[i]; }
  int PieceEnd(int i) const { return positions_[i] + Length(i); }

 private:
  // An empty piece, from a leading, trailing or adjacent star, takes up no bytes.
  int Length(int i) const { return pieces_[i].Length ? MatchLength(pieces_[i], piece_flags_) : 0; }

  int FindAt(int i, int from) const {
    // An empty piece matches right where the search starts, so a leading star anchors the match at
    // from.
    if (pieces_[i].Length == 0) return from <= length_ ? from : -1;
    return FindPiece(text_, length_, pieces_[i], from, piece_flags_);
  }

  // Matches pieces i.. after the previous piece ended at from, retrying each piece further on
  // when the rest does not fit.
  bool MatchRest(int i, int from) {
    // Backtracking places piece i at its next occurrence and tries the rest after it. A line break
    // in the gap ends the attempt, since every later occurrence lies farther on. For "a*b" on
    // "axb": "a" is at 0, "b" is found at 2, the gap "x" has no break, and the match spans 0 to 3.
    if (i == static_cast<int>(pieces_.size())) return true;
    for (int p = from;;) {
      int found = FindAt(i, p);
      if (found < 0 || ContainsLineBreak(text_, from, found)) return false;
      positions_[i] = found;
      if (MatchRest(i + 1, PieceEnd(i))) return true;
      // An empty piece already sits at from, the nearest place, so moving it cannot help.
      if (pieces_[i].Length == 0) return false;
      p = found + 1;
    }
  }

  const char* text_;
  int length_;
  // The vector passed in must outlive the search, because only a reference to it is kept.
  const std::vector<Piece>& pieces_;
  unsigned flags_;
  unsigned piece_flags_;
  std::vector<int> positions_;
};

// True when p points into this string's allocated bytes, including bytes past its length.
bool Owns(const String& s, const char* p) {
  const char* data = s.c_str();
  return p && s.Capacity() > 0 && p >= data && p < data + s.Capacity();
}

}  // namespace

int FindInText(const char* text, int length, const char* pattern, int pattern_length, int start,
               unsigned flags) {
  // kToEnd measures the pattern up to its NUL. An absent or empty text or pattern finds nothing.
  if (pattern && pattern_length == kToEnd) pattern_length = static_cast<int>(strlen(pattern));
  if (!text || length <= 0 || !pattern || pattern_length <= 0) return -1;
  if (flags & kFindStarPattern) {
    String storage;
    std::vector<Piece> pieces = CutAtStars(pattern, pattern_length, storage);
    StarSearch search(text, length, pieces, flags);
    int pos = search.Find(start);
    // With kFindReturnEnd the answer is the index just past the match instead of its start.
    return pos >= 0 && (flags & kFindReturnEnd) ? search.End() : pos;
  }
  Piece piece{pattern, pattern_length};
  int pos = FindPiece(text, length, piece, start, flags);
  return pos >= 0 && (flags & kFindReturnEnd) ? pos + MatchLength(piece, flags) : pos;
}

int String::Find(const char* pattern, int start, unsigned flags, int pattern_length) const {
  return FindInText(data_, length_, pattern, pattern_length, start, flags);
}

// A negative start is raised to 0. With kFindSkipQuotes a quote moves the index to its closing
// partner, so quoted bytes are passed over, and an unclosed quote ends the search.
int String::FindChar(char c, int start, unsigned flags) const {
  const bool ignore_case = flags & kFindIgnoreCase;
  for (int i = std::max(start, 0); i < length_; ++i) {
    if ((flags & kFindSkipQuotes) && data_[i] == '"') {
      i = chars::ClosingQuote(data_, length_, i);
      if (i < 0) return -1;
      continue;
    }
    if (chars::Same(data_[i], c, ignore_case)) return i;
  }
  return -1;
}

int String::FindCharBackward(char c, int start, unsigned flags) const {
  const bool ignore_case = flags & kFindIgnoreCase;
  bool inside_quotes = false;
  // The quote state is counted from start downward, so quotes pair up from the search's starting
  // point and not from the text's beginning. A start past the end is lowered to the last byte.
  for (int i = std::min(start, length_ - 1); i >= 0; --i) {
    if ((flags & kFindSkipQuotes) && data_[i] == '"') {
      inside_quotes = !inside_quotes;
      continue;
    }
    if (!inside_quotes && chars::Same(data_[i], c, ignore_case)) return i;
  }
  return -1;
}

// InSet never matches NUL and treats a null set as empty, so with no set FindFirstOf finds nothing
// and FindFirstNotOf answers the first index at or after start.
int String::FindFirstOf(const char* set, int start) const {
  for (int i = std::max(start, 0); i < length_; ++i) {
    if (chars::InSet(set, data_[i])) return i;
  }
  return -1;
}

int String::FindFirstNotOf(const char* set, int start) const {
  for (int i = std::max(start, 0); i < length_; ++i) {
    if (!chars::InSet(set, data_[i])) return i;
  }
  return -1;
}

// A sign or a point counts as a start even when no digit follows it.
int String::FindNumberStart(int start) const { return FindFirstOf("0123456789+-.", start); }

// ---- Replace

namespace {

// One occurrence to replace: [pos, pos + length) of the original becomes output.
struct Edit {
  int Pos;
  int Length;
  // An offset rather than a pointer, because outputs may reallocate as it grows.
  int OutputBegin;  // in the collected outputs
  int OutputLength;
};

// Builds the text that replaces each occurrence: the replacement with its '?' filled from what
// the find text's '?' matched, and for star patterns its pieces joined by what the find text's
// star of the same number matched.
class ReplacementBuilder {
 public:
  // '?' marks are honored only under kFindWildcards outside character-set mode.
  ReplacementBuilder(const char* find, int find_length, const char* replacement,
                     int replacement_length, unsigned flags)
      : wildcards_((flags & kFindWildcards) && !(flags & kFindCharacterSet)),
        star_(flags & kFindStarPattern) {
    if (star_) {
      find_pieces_ = CutAtStars(find, find_length, find_storage_);
      replacement_pieces_ = CutAtStars(replacement, replacement_length, replacement_storage_);
    } else {
      find_pieces_.push_back({find, find_length});
      replacement_pieces_.push_back({replacement, replacement_length});
    }
  }

  const std::vector<Piece>& FindPieces() const { return find_pieces_; }

  // Whether every output is the replacement itself, so nothing needs collecting.
  bool Fixed() const { return !star_ && !wildcards_; }

  // Appends the output for a match whose piece i starts at positions(i) to outputs.
  template <class Positions>
  void Build(const char* text, const Positions& position_of, String& outputs) const {
    std::vector<char> matched;  // what each '?' of the find text matched, in order
    if (wildcards_) {
      for (size_t i = 0; i < find_pieces_.size(); ++i) {
        const Piece& piece = find_pieces_[i];
        for (int k = 0; k < piece.Length; ++k) {
          if (piece.Text[k] == '?') matched.push_back(text[position_of(i) + k]);
        }
      }
    }
    size_t next_mark = 0;
    for (size_t j = 0; j < replacement_pieces_.size(); ++j) {
      const Piece& piece = replacement_pieces_[j];
      for (int k = 0; k < piece.Length; ++k) {
        char c = piece.Text[k];
        // Replacement '?'s take the matched bytes in order; any beyond the find text's own '?'s
        // stay literal.
        if (wildcards_ && c == '?' && next_mark < matched.size()) c = matched[next_mark++];
        outputs.Append(c);
      }
      // Between replacement pieces j and j + 1 goes what star j + 1 of the find text spanned, from
      // the end of piece j to the start of piece j + 1. Find "a*c" with replacement "x*y" on
      // "abbc" places its pieces at 0 and 3, giving "x", "bb" and "y".
      if (!star_ || j + 1 == replacement_pieces_.size()) continue;
      if (j + 1 < find_pieces_.size()) {
        int gap_begin = position_of.PieceEnd(j);
        outputs.Append(text + gap_begin, position_of(j + 1) - gap_begin);
      } else {
        outputs.Append('*');  // like '?', a star without a counterpart stays
      }
    }
  }

 private:
  bool wildcards_;
  bool star_;
  String find_storage_, replacement_storage_;
  std::vector<Piece> find_pieces_, replacement_pieces_;
};

}  // namespace

int String::Replace(const char* find, const char* replacement, unsigned flags, int start,
                    int max_count, int skip) {
  // kToEnd has both texts measured up to their NUL.
  return ReplaceBytes(find, kToEnd, replacement, kToEnd, flags, start, max_count, skip);
}

int String::ReplaceBytes(const char* find, int find_length, const char* replacement,
                         int replacement_length, unsigned flags, int start, int max_count,
                         int skip) {
  const bool first_only = flags & kReplaceFirstOnly;
  if (find && find_length == kToEnd) find_length = static_cast<int>(strlen(find));
  if (!replacement) {
    replacement = "";
    replacement_length = 0;
  }
  if (replacement_length == kToEnd) replacement_length = static_cast<int>(strlen(replacement));
  // A nonpositive max_count or an absent or empty find text replaces nothing, answering -1 under
  // kReplaceFirstOnly and 0 otherwise. An absent replacement has already been made empty, so each
  // match is deleted.
  if (max_count <= 0 || !find || find_length <= 0) return first_only ? -1 : 0;
  if (length_ <= 0) return first_only ? -1 : 0;
  // The texts may be our own bytes, which the edit below moves.
  String find_copy, replacement_copy;
  // Texts lying in this string's buffer are copied, because the moves below would overwrite them
  // while they are being read.
  if (Owns(*this, find)) {
    find_copy.Assign(find, find_length);
    find = find_copy.c_str();
  }
  if (Owns(*this, replacement)) {
    replacement_copy.Assign(replacement, replacement_length);
    replacement = replacement_copy.c_str();
  }
  // Searches always run forward from start and need the match's start; kReplaceFirstOnly is kept
  // in first_only.
  flags &= ~(kFindBackward | kFindReturnEnd | kReplaceFirstOnly);
  ReplacementBuilder builder(find, find_length, replacement, replacement_length, flags);

  // Collect every occurrence in the original text first, so the string is edited once.
  std::vector<Edit> edits;
  String outputs;
  int found = 0;
  const char* text = data_;
  // Matches are sought in the unchanged text. Skipped ones count toward found but not toward
  // max_count, and once max_count edits are recorded no further match is sought.
  for (int pos = start; static_cast<int>(edits.size()) < max_count && pos <= length_;) {
    int at, end;
    auto record = [&](const auto& position_of) {
      // The first skip occurrences are counted but left as they are.
      if (++found <= skip) return;
      int begin = outputs.Length();
      if (builder.Fixed()) {
        // A fixed output is read from replacement itself, so nothing is collected.
        edits.push_back({at, end - at, 0, replacement_length});
        return;
      }
      builder.Build(text, position_of, outputs);
      edits.push_back({at, end - at, begin, outputs.Length() - begin});
    };
    if (flags & kFindStarPattern) {
      StarSearch search(text, length_, builder.FindPieces(), flags);
      at = search.Find(pos);
      if (at < 0) break;
      end = search.End();
      // position_of gives Build each piece's start and end as the star search placed them.
      struct {
        const StarSearch& S;
        int operator()(size_t i) const { return S.Position(static_cast<int>(i)); }
        int PieceEnd(size_t i) const { return S.PieceEnd(static_cast<int>(i)); }
      } position_of{search};
      record(position_of);
    } else {
      const Piece& piece = builder.FindPieces()[0];
      at = FindPiece(text, length_, piece, pos, flags);
      if (at < 0) break;
      end = at + MatchLength(piece, flags);
      // Without stars there is one piece, and only its start is ever asked for.
      struct {
        int At;
        int operator()(size_t) const { return At; }
        int PieceEnd(size_t) const { return At; }
      } position_of{at};
      record(position_of);
    }
    if (first_only && !edits.empty()) break;
    // An empty match, such as a lone star gives, advances one byte so the loop cannot stay on the
    // same position.
    pos = end > at ? end : at + 1;
  }
  // Without a recorded edit the answer is -1, or the number of matches seen, all of them skipped.
  if (edits.empty()) return first_only ? -1 : found;

  auto output = [&](const Edit& e) {
    return builder.Fixed() ? replacement : outputs.c_str() + e.OutputBegin;
  };
  // The size changes of the edits choose one of three rewrites: nothing grows, nothing shrinks, or
  // both happen.
  bool grows = false, shrinks = false;
  int64_t new_length = length_;
  for (const Edit& e : edits) {
    grows |= e.OutputLength > e.Length;
    shrinks |= e.OutputLength < e.Length;
    new_length += e.OutputLength - e.Length;
  }
  if (!grows) {
    // Equal lengths overwrite in place; shrinking is one forward pass, then one resize.
    int write = edits[0].Pos, read = edits[0].Pos;
    for (const Edit& e : edits) {
      memmove(data_ + write, data_ + read, e.Pos - read);
      write += e.Pos - read;
      memcpy(data_ + write, output(e), e.OutputLength);
      write += e.OutputLength;
      read = e.Pos + e.Length;
    }
    memmove(data_ + write, data_ + read, length_ - read);
    if (shrinks) Resize(new_length, true);
  } else if (!shrinks) {
    // Growing: the final length first, then the pieces move from the back.
    int read_end = length_;
    // When the string cannot grow, the method returns before any byte has moved.
    if (!Resize(new_length, true)) return first_only ? -1 : found;
    int write_end = static_cast<int>(new_length);
    // From the last edit back, each tail moves to its final place and the output is written just
    // before it; writing stays behind reading, so no unread byte is lost.
    for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
      int tail = read_end - (e->Pos + e->Length);
      write_end -= tail;
      memmove(data_ + write_end, data_ + e->Pos + e->Length, tail);
      write_end -= e->OutputLength;
      memcpy(data_ + write_end, output(*e), e->OutputLength);
      read_end = e->Pos;
    }
  } else {
    // Star replacements with fewer stars than the pattern vary in size: one rebuild.
    String result;
    int read = 0;
    for (const Edit& e : edits) {
      result.Append(data_ + read, e.Pos - read);
      result.Append(output(e), e.OutputLength);
      read = e.Pos + e.Length;
    }
    result.Append(data_ + read, length_ - read);
    *this = std::move(result);
  }
  // Under kReplaceFirstOnly the answer is where the first replaced occurrence began in the
  // original text; otherwise it is found, skipped occurrences included.
  return first_only ? edits[0].Pos : found;
}

}  // namespace qelu
