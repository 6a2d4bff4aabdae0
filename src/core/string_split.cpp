// Taking strings apart: extraction, lines, tokens, and the line-ending utilities.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/string.h"
#include "core/string_chars.h"

namespace qelu {

// A negative start is clipped to 0 without shortening count, so Middle(-3, 2) yields the first two
// characters. Count is then clipped to what remains after start.
String String::Middle(int start, int count) const {
  start = std::max(start, 0);
  // The result is empty when start is at or past the end, or when count is zero or negative.
  if (start >= length_ || count <= 0) return String();
  return String(data_ + start, std::min(count, length_ - start));
}

String String::CutOut(int start, int count) {
  String result = Middle(start, count);
  // Removes exactly the span Middle returned, with the same clipping of start, so the returned
  // text and the deleted bytes always agree. A null source makes Splice a pure deletion.
  if (!result.IsEmpty()) Splice(std::max(start, 0), result.Length(), nullptr, 0);
  return result;
}

String String::SplitOffAt(const char* text, Case mode) {
  // The cut runs from the first match to the end, as the tests show. With no match, this string
  // keeps its text and an empty String is returned.
  int pos = Find(text, 0, mode == Case::kIgnore ? unsigned{kFindIgnoreCase} : 0u);
  return pos < 0 ? String() : CutOut(pos);
}

String String::SplitAt(char c) {
  int pos = FindChar(c);
  // Without the character, the whole text is moved out and this string is left empty.
  if (pos < 0) return std::move(*this);
  String result = Middle(0, pos);
  // Dropping pos + 1 characters also removes the separator, so neither side keeps it.
  DropFirst(pos + 1);
  return result;
}

namespace {

// The length of the line ending at pos: CR LF and LF CR are one ending, a NUL ends a line too.
int LineEndingLength(const char* text, int length, int pos) {
  if (text[pos] == 0) return 1;
  // Only the opposite break pairs up: "\r\n" and "\n\r" are each one ending of length 2, while
  // "\n\n" is two endings of length 1.
  char other = text[pos] == '\r' ? '\n' : '\r';
  return pos + 1 < length && text[pos + 1] == other ? 2 : 1;
}

// Returns the index of the first CR, LF or NUL, or -1 when the text has none.
int FirstLineEnd(const char* text, int length) {
  for (int i = 0; i < length; ++i) {
    if (chars::IsLineBreak(text[i]) || text[i] == 0) return i;
  }
  return -1;
}

}  // namespace

String String::PopFirstLine() {
  int end = FirstLineEnd(data_, length_);
  // For a last line with no ending, the whole text becomes the line and this string is left empty.
  if (end < 0) return std::move(*this);
  String line = Middle(0, end);
  // Drops the line together with its ending, so the remainder starts at the next line.
  DropFirst(end + LineEndingLength(data_, length_, end));
  return line;
}

String String::PopFirstLineWithEnding() {
  int end = FirstLineEnd(data_, length_);
  if (end < 0) return std::move(*this);
  return CutOut(0, end + LineEndingLength(data_, length_, end));
}

String String::ExtractQuoted(char quote, int pos) {
  // Returns empty and leaves the string alone unless pos holds the opening quote character.
  if (pos < 0 || pos >= length_ || data_[pos] != quote) return String();
  int i = pos + 1;
  while (i < length_) {
    if (data_[i] == quote) {
      if (i + 1 < length_ && data_[i + 1] == quote) {
        // After this deletion the second quote moves to i, and the ++i below steps past it, so it
        // is kept as text rather than taken as the closing quote. "'it''s'" yields "it's".
        Splice(i, 1, nullptr, 0);  // a doubled quote stands for one
      } else {
        break;
      }
    }
    ++i;
  }
  // Without a closing quote the quoted text runs to the end.
  String result = Middle(pos + 1, i - pos - 1);
  // Removes the quoted span together with both quotes. When no closing quote was found, i equals
  // length_, and the min keeps the count inside the text.
  Splice(pos, std::min(i + 1, length_) - pos, nullptr, 0);
  return result;
}

// ---- Tokenise

namespace {

// Applies the per-token flags to the raw token text and its ending.
String FinishToken(const char* text, int length, const char* ending, int ending_length,
                   unsigned flags) {
  // The order matters. Trimming before unquoting lets a quoted token surrounded by blanks be
  // recognised. The second trim clears blanks that were inside the quotes (" \" a \" " ends as
  // "a"). The delimiter is appended last, so it stays verbatim.
  String token(text, length);
  if (flags & kTokenTrim) token.Trim();
  if ((flags & kTokenUnquote) && token.Unquote('"')) {
    if (flags & kTokenUndoubleQuotes) token.Replace("\"\"", "\"");
    if (flags & kTokenTrim) token.Trim();
  }
  if (flags & kTokenKeepDelimiter) token.Append(ending, ending_length);
  return token;
}

}  // namespace

// Scans once, splitting at each unquoted, unescaped delimiter, and at line endings or NUL as the
// flags allow. The returned count covers only tokens handed to the sink.
int String::Tokenise(const char* delimiters, unsigned flags, TokenSink sink, void* context) const {
  int count = 0;
  auto add = [&](int begin, int end, int ending_length) {
    String token = FinishToken(data_ + begin, end - begin, data_ + end, ending_length, flags);
    // Empty tokens are dropped unless kTokenKeepEmpty is set, so "a,b,,c" gives three tokens by
    // default.
    if (token.IsEmpty() && !(flags & kTokenKeepEmpty)) return;
    sink(context, token);
    ++count;
  };
  int begin = 0;
  int i = 0;
  while (i < length_) {
    char c = data_[i];
    if ((flags & kTokenBackslashEscape) && c == '\\') {
      // A backslash and the byte after it are passed over together, so an escaped delimiter does
      // not split. This can move i one past length_.
      i += 2;
      continue;
    }
    if ((flags & kTokenQuotes) && c == '"') {
      // A quoted span: delimiters do not split until the next double quote.
      for (++i; i < length_ && data_[i] != '"'; ++i) {
        if ((flags & kTokenBackslashEscape) && data_[i] == '\\') ++i;
      }
      // Steps over the closing quote. An unclosed quote runs to the end and leaves i at length_ +
      // 1.
      ++i;
      continue;
    }
    int ending = 0;
    if ((flags & kTokenNulEnds) && c == 0) {
      ending = 1;
    } else if ((flags & kTokenLineEnds) && chars::IsLineBreak(c)) {
      ending = LineEndingLength(data_, length_, i);
    } else if (chars::InSet(delimiters, c)) {
      // A doubled delimiter stays inside the token: "a;;b;c" splits into "a;;b" and "c".
      if ((flags & kTokenDoubledDelimiter) && i + 1 < length_ && data_[i + 1] == c) {
        i += 2;
        continue;
      }
      ending = 1;
    }
    if (ending == 0) {
      ++i;
      continue;
    }
    add(begin, i, ending);
    // The next token starts after the whole ending, so "\r\n" never yields an extra empty token
    // between CR and LF.
    i += ending;
    begin = i;
  }
  // Escapes and unclosed quotes can leave begin past length_, so it is clamped before the final
  // token.
  begin = std::min(begin, length_);
  if (begin < length_) {
    add(begin, length_, 0);
  } else if ((flags & kTokenKeepEmpty) && length_ > 0 &&
             chars::InSet(delimiters, data_[length_ - 1])) {
    add(length_, length_, 0);
  }
  return count;
}

int String::Tokenise(const char* delimiters, unsigned flags, std::vector<String>& tokens) const {
  return Tokenise(
      delimiters, flags,
      [](void* context, String& token) {
        // Moves each token into the vector passed as context.
        static_cast<std::vector<String>*>(context)->push_back(std::move(token));
      },
      &tokens);
}

// ---- Line endings and batch texts

int String::NormaliseLineEndings() {
  String result;
  int changes = 0;
  int copied = 0;
  for (int i = 0; i < length_;) {
    if (!chars::IsLineBreak(data_[i])) {
      ++i;
      continue;
    }
    result.Append(data_ + copied, i - copied);
    result.Append("\r\n", 2);
    int ending = LineEndingLength(data_, length_, i);
    // CR LF is already in the target form and is not counted. A lone CR, a lone LF or the pair LF
    // CR each count as one change, so "a\nb\rc\n\rd" reports 3.
    if (ending == 1 || data_[i] == '\n') ++changes;
    i += ending;
    copied = i;
  }
  // With no change, the rebuilt copy is discarded and the original storage is kept.
  if (changes == 0) return 0;
  result.Append(data_ + copied, length_ - copied);
  *this = std::move(result);
  return changes;
}

void String::EnsureTrailingLineEnd() {
  // An empty string also receives CR LF.
  if (!EndsWithLineBreak()) Append("\r\n", 2);
}

void String::RemovePauseLines() {
  // The text is moved into rest and this string is rebuilt line by line. Each kept line gets CR
  // LF, including the last, so endings are normalised and a trailing one is always present.
  String rest(std::move(*this));
  Clear();
  while (!rest.IsEmpty()) {
    String line = rest.PopFirstLine();
    String command(line);
    command.Trim();
    // "@ pause" still waits for a key, so blanks after the at sign do not save the line.
    if (command.DropFirstIf('@')) command.TrimLeft();
    if (command.Compare("PAUSE", Case::kIgnore) == 0) continue;
    Append(line);
    Append("\r\n", 2);
  }
}

}  // namespace qelu
