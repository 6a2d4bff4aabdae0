// Storage, the splice primitive and the editing, trimming and comparison operations built on it.
#include "core/string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/byte_reader.h"
#include "core/checksum.h"
#include "core/string_chars.h"

namespace qelu {

using chars::InSet;
using chars::IsSpace;

// The shared terminator that c_str() hands out while no block exists; operator[] rejects every
// index of an empty string, so nothing writes through it.
const char String::kEmpty[1] = "";

namespace {

// The headroom of a new text, and the shrink hysteresis: a text cut shorter keeps its block until
// it is this much too large.
constexpr int kHeadroom = 33;
// With a capacity of 1000, a cut to 400 reallocates to 433 bytes because 400 < 488, while a cut to
// 600 keeps the 1000-byte block.
constexpr int kShrinkSlack = 512;

// Texts up to this size grow in proportion; a larger one (a file's content) gets what it asks for,
// so that spare room never makes a 32-bit address space refuse a block the text itself would fit.
constexpr int kProportionalGrowthLimit = 64 << 20;

// The block for n characters when a text of capacity grows: half again as large at least, so that
// a text built by appending line after line (the log, the removal list of thousands of files) is
// copied a bounded number of times instead of once per line.
int64_t GrownBlock(int64_t n, int capacity) {
  // The new length n needs one more byte for the terminator, which kHeadroom covers along with
  // spare room.
  const int64_t exact = n + kHeadroom;
  if (capacity > kProportionalGrowthLimit) return exact;
  // For example, n = 100 with capacity 80 gives max(133, 120) = 133, and n = 200 with capacity 200
  // gives max(233, 300) = 300.
  return std::max<int64_t>(exact, capacity + capacity / 2);
}

// A null text counts as length 0, and a length beyond the int range is clipped to kToEnd, the same
// value callers treat as "to the end".
int ClippedLength(const char* text) {
  size_t n = text ? strlen(text) : 0;
  return n > static_cast<size_t>(kToEnd) ? kToEnd : static_cast<int>(n);
}

// realloc with the size limit and the out-of-memory rules; null only when failure may be reported.
char* Reallocate(char* block, int64_t size, bool with_memory_handler) {
  // Failure is handed back only when the caller asked for no memory handler or a
  // WithoutMemoryHandler scope is already active; otherwise an oversized size is fatal and a
  // refused realloc goes to OutOfMemory.
  bool may_fail = !with_memory_handler || WithoutMemoryHandler::Active();
  if (size > kMaxStringBlock) {
    if (may_fail) return nullptr;
    FatalWithFormat("String overflow (%lld)", static_cast<long long>(size));
  }
  char* result;
  if (with_memory_handler) {
    result = static_cast<char*>(realloc(block, static_cast<size_t>(size)));
  } else {
    // This realloc runs inside a WithoutMemoryHandler scope, the state that Active() reports
    // above, so a refusal comes back here as null.
    WithoutMemoryHandler scope;
    result = static_cast<char*>(realloc(block, static_cast<size_t>(size)));
  }
  if (!result && !may_fail) OutOfMemory(static_cast<size_t>(size));
  return result;
}

// Reduces the arbitrary magnitude of a memcmp result to -1, 0 or 1.
int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

// ---- Construction and assignment

String::String(const char* text) { Assign(text, kToEnd); }
String::String(const char* text, int length) { Assign(text, length); }
// Built through SpliceFill, so String('\0') holds one NUL byte and has length 1, not 0.
String::String(char c) { SpliceFill(0, 0, c, 1); }
String::String(const String& other) { Assign(other.data_, other.length_); }
// The moved-from string is left with no block and length 0, so its destructor's free(nullptr) does
// nothing.
String::String(String&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}
String::~String() { free(data_); }

String& String::operator=(const char* text) {
  Assign(text, kToEnd);
  return *this;
}
String& String::operator=(const String& other) {
  Assign(other.data_, other.length_);
  return *this;
}
String& String::operator=(String&& other) noexcept {
  // Without this check, self-move would free the block and then exchange the freed pointer back
  // in.
  if (this != &other) {
    free(data_);
    data_ = std::exchange(other.data_, nullptr);
    length_ = std::exchange(other.length_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

bool String::Assign(const char* text, int length) {
  if (text && length == kToEnd) length = ClippedLength(text);
  if (!text || length < 1) {
    Clear();
    return true;
  }
  // The same pointer with the same length is already this string's content.
  if (text == data_ && length == length_) return true;
  if (data_ && text >= data_ && text < data_ + capacity_) {
    // Our own bytes: copy them into a fresh block before the old one goes.
    length = static_cast<int>(std::min<int64_t>(length, data_ + length_ - text));
    if (length < 1) {
      Clear();
      return true;
    }
    char* block = Reallocate(nullptr, int64_t{length} + kHeadroom, true);
    if (!block) return false;
    memcpy(block, text, length);
    block[length] = 0;
    free(data_);
    data_ = block;
    length_ = length;
    capacity_ = length + kHeadroom;
    return true;
  }
  // The Splice replaces the whole content, [0, length_), with the new bytes; OpenGap grows or
  // shrinks the block around them.
  if (length_ == 0) return Splice(0, 0, text, length);
  return Splice(0, length_, text, length);
}

bool String::AssignBounded(const char* buffer, int bound) {
  if (!buffer || bound < 1) {
    Clear();
    return true;
  }
  // memchr stops at bound, so a buffer that is not NUL-terminated is still read only within bound
  // bytes.
  const void* nul = memchr(buffer, 0, bound);
  return Assign(buffer, nul ? static_cast<int>(static_cast<const char*>(nul) - buffer) : bound);
}

void String::Adopt(char* block, int length) {
  if (length < 1) {
    free(block);
    Clear();
    return;
  }
  // The adopted block is resized to exactly length + 1 so the terminator fits; no headroom is
  // added.
  char* own = Reallocate(block, int64_t{length} + 1, true);
  Clear();
  // The only failure here leaves the string empty and frees the caller's block, so ownership has
  // passed in every case.
  if (!own) {
    free(block);
    return;
  }
  data_ = own;
  length_ = length;
  capacity_ = length + 1;
  data_[length] = 0;
}

void String::Clear() {
  free(data_);
  data_ = nullptr;
  length_ = 0;
  capacity_ = 0;
}

String String::Formatted(const char* format, ...) {
  String result;
  va_list arguments;
  va_start(arguments, format);
  result.AppendFormatV(format, arguments);
  va_end(arguments);
  return result;
}

// ---- Length and storage

char& String::operator[](int index) {
  if (index < 0 || index >= length_) QELU_INTERNAL_ERROR();
  return data_[index];
}

char String::operator[](int index) const {
  if (index < 0 || index >= length_) QELU_INTERNAL_ERROR();
  return data_[index];
}

bool String::Resize(int64_t n, bool with_memory_handler) {
  if (n <= 0) {
    Clear();
    return true;
  }
  if (n == length_) return true;
  // Growth starts at n == capacity_ because the terminator needs byte n.
  const bool grows = n >= capacity_;
  // Shrinking reallocates only past the slack; a lengthening below capacity just moves the
  // terminator.
  if (grows || (n < length_ && n < capacity_ - kShrinkSlack)) {
    const int64_t size = grows ? GrownBlock(n, capacity_) : n + kHeadroom;
    char* block = Reallocate(data_, size, with_memory_handler);
    if (!block) return false;
    data_ = block;
    capacity_ = static_cast<int>(size);
  }
  // Bytes between the old and new length keep whatever the block held; only the terminator is
  // written.
  length_ = static_cast<int>(n);
  data_[length_] = 0;
  return true;
}

bool String::SetLength(int n) { return Resize(n, true); }

bool String::SetLengthWithoutMemoryHandler(int n) { return Resize(n, false); }

// Never shortens: a smaller n leaves the string as it is.
bool String::EnsureLength(int n) {
  if (n <= length_) return true;
  return Resize(n, true);
}

char* String::Extend(int n) {
  if (n < 1) return nullptr;
  int old_length = length_;
  // The pointer is taken after Resize because realloc may have moved data_.
  if (!Resize(int64_t{length_} + n, true)) return nullptr;
  return data_ + old_length;
}

void String::RecomputeLength() {
  if (!data_) return;
  // The whole block is scanned, not just up to length_; with no NUL at all, the length becomes
  // capacity_ - 1 and a terminator is put in the last byte.
  const void* nul = memchr(data_, 0, capacity_);
  Resize(nul ? static_cast<const char*>(nul) - data_ : capacity_ - 1, true);
}

// ---- The splice primitive

bool String::OpenGap(int pos, int* count, int64_t n) {
  if (pos < 0 || pos > length_) return false;
  // count is clipped to what exists after pos and written back, so the caller copies into exactly
  // the clipped gap.
  if (*count > 0) *count = std::min(*count, length_ - pos);
  if (*count <= 0) {
    *count = 0;
    // Inserting nothing is no change, and is reported as false.
    if (n <= 0) return false;
  } else if (n < 0) {
    return false;
  }
  int tail = length_ - pos - *count;
  int64_t new_length = int64_t{length_} - *count + n;
  // When growing, the block is enlarged before the tail moves right; when shrinking, the tail
  // moves left before the block is cut, so the tail is never lost. For example, "abcdef" with pos
  // 1, count 2 and n 4 moves "def" from offset 3 to offset 5, giving length 8.
  if (n > *count) {
    if (!Resize(new_length, true)) return false;
    if (tail > 0) memmove(data_ + pos + n, data_ + pos + *count, tail);
  } else if (n < *count) {
    if (tail > 0) memmove(data_ + pos + n, data_ + pos + *count, tail);
    Resize(new_length, true);
  }
  return true;
}

bool String::Splice(int pos, int count, const char* source, int length) {
  if (length == kToEnd) length = ClippedLength(source);
  // Bytes to copy need a source.
  if (length > 0 && !source) return false;
  if (length > 0 && data_ && source >= data_ && source < data_ + capacity_) {
    // Moving the tail or reallocating would shift our own bytes under us: splice from a copy.
    String copy(source, static_cast<int>(std::min<int64_t>(length, data_ + length_ - source)));
    // An empty copy means the source lay in spare capacity past the text, which holds no bytes to
    // splice.
    if (copy.IsEmpty()) return false;
    return Splice(pos, count, copy.data_, copy.length_);
  }
  if (!OpenGap(pos, &count, length)) return false;
  if (length > 0) memcpy(data_ + pos, source, length);
  return true;
}

bool String::SpliceFill(int pos, int count, char fill, int n) {
  if (!OpenGap(pos, &count, n)) return false;
  if (n > 0) memset(data_ + pos, fill, n);
  return true;
}

// ---- Editing

bool String::Append(const char* text) { return Splice(length_, 0, text, kToEnd); }
bool String::Append(const char* text, int length) { return Splice(length_, 0, text, length); }
bool String::Append(const String& text) { return Splice(length_, 0, text.data_, text.length_); }
bool String::Append(char c) { return SpliceFill(length_, 0, c, 1); }
String& String::operator+=(const char* text) {
  Append(text);
  return *this;
}
String& String::operator+=(const String& text) {
  Append(text);
  return *this;
}
String& String::operator+=(char c) {
  Append(c);
  return *this;
}

bool String::Insert(int pos, const char* text) { return Splice(pos, 0, text, kToEnd); }

bool String::Truncate(int pos) {
  if (pos < 0 || pos >= length_) return false;
  return Splice(pos, length_ - pos, nullptr, 0);
}

int String::DropFirst(int n) {
  if (n <= 0 || length_ == 0) return 0;
  n = std::min(n, length_);
  Splice(0, n, nullptr, 0);
  return n;
}

int String::DropLast(int n) {
  if (n <= 0 || length_ == 0) return 0;
  n = std::min(n, length_);
  Splice(length_ - n, n, nullptr, 0);
  return n;
}

// Each end is clipped separately: on "abcd", n = 3 drops "abc" and then "d", returning 4.
int String::DropBothEnds(int n) {
  int dropped = DropFirst(n);
  return dropped + DropLast(n);
}

// Once the first character matches, DropFirst(1) cannot drop fewer than 1, so the result tells
// whether it matched.
bool String::DropFirstIf(char c) { return length_ > 0 && data_[0] == c && DropFirst(1) == 1; }
bool String::DropLastIf(char c) {
  return length_ > 0 && data_[length_ - 1] == c && DropLast(1) == 1;
}
bool String::DropFirstIfIn(const char* set) {
  return length_ > 0 && InSet(set, data_[0]) && DropFirst(1) == 1;
}

// An empty string gives 0, the same as a leading NUL byte.
char String::PopFirst() {
  if (length_ == 0) return 0;
  char c = data_[0];
  DropFirst(1);
  return c;
}

// Returns false when c is already first, so the caller can tell whether anything was added.
bool String::EnsureFirst(char c) {
  if (length_ > 0 && data_[0] == c) return false;
  return SpliceFill(0, 0, c, 1);
}

// An empty string becomes two quotes.
void String::Quote() {
  SpliceFill(0, 0, '"', 1);
  Append('"');
}

bool String::Unquote(char quote) {
  // At least two characters are needed, so a lone quote is not taken as an opening and closing
  // pair.
  if (length_ < 2 || data_[0] != quote || data_[length_ - 1] != quote) return false;
  DropBothEnds(1);
  return true;
}

// The inner trim removes space that stood inside the quotes: '  " a "  ' becomes 'a'.
void String::TrimUnquoteTrim() {
  Trim();
  Unquote('"');
  Trim();
}

int String::RemoveChar(char c, int start, int max_examined) {
  start = std::max(start, 0);
  if (start >= length_ || max_examined <= 0) return 0;
  int end = static_cast<int>(std::min<int64_t>(length_, int64_t{start} + max_examined));
  // Kept bytes are compacted toward start in one pass, and then a single Splice closes the gap
  // before the unexamined tail. For example, "a-b-c-d" with c '-' and max_examined 4 compacts
  // "a-b-" to "ab" and yields "abc-d", returning 2.
  int write = start;
  for (int read = start; read < end; ++read) {
    if (data_[read] != c) data_[write++] = data_[read];
  }
  int removed = end - write;
  if (removed > 0) Splice(write, removed, nullptr, 0);
  return removed;
}

int String::RemoveSubstring(const char* text, int max_count, Case mode) {
  // An empty replacement starting at position 0 with nothing skipped.
  return ReplaceBytes(text, kToEnd, "", 0, mode == Case::kIgnore ? unsigned{kFindIgnoreCase} : 0u,
                      0, max_count, 0);
}

int String::ReplaceChar(char from, char to, Case mode) {
  int count = 0;
  for (int i = 0; i < length_; ++i) {
    if (chars::Same(data_[i], from, mode == Case::kIgnore)) {
      data_[i] = to;
      ++count;
    }
  }
  return count;
}

bool String::Fill(int pos, int count, char c, int n) { return SpliceFill(pos, count, c, n); }

void String::Uppercase() {
  // Changes characters in place; the length stays the same.
  for (int i = 0; i < length_; ++i) data_[i] = chars::Upper(data_[i]);
}

// ---- Trimming

void String::TrimRight() {
  // The trailing run is counted first so that one DropLast removes it with a single splice.
  int n = 0;
  while (n < length_ && IsSpace(data_[length_ - 1 - n])) ++n;
  DropLast(n);
}

void String::TrimLeft() {
  int n = 0;
  while (n < length_ && IsSpace(data_[n])) ++n;
  DropFirst(n);
}

void String::Trim() {
  // Trimming the right side first leaves fewer bytes for the left trim to move.
  TrimRight();
  TrimLeft();
}

int String::TrimRightChar(char c) {
  int n = 0;
  while (n < length_ && data_[length_ - 1 - n] == c) ++n;
  return DropLast(n);
}

int String::TrimRightSet(const char* set) {
  int n = 0;
  while (n < length_ && InSet(set, data_[length_ - 1 - n])) ++n;
  return DropLast(n);
}

int String::TrimLeftSet(const char* set) {
  int n = 0;
  while (n < length_ && InSet(set, data_[n])) ++n;
  return DropFirst(n);
}

int String::Strip(const char* set, unsigned flags, int start) {
  if (length_ == 0) return 0;
  const bool backward = flags & kStripBackward;
  const int step = backward ? -1 : 1;
  // A backward start beyond the text is clipped to the last character, so kToEnd begins at the
  // end.
  int i = backward ? std::min(start, length_ - 1) : std::max(start, 0);
  int removed = 0;
  int length = length_;  // shrinks as characters go; the block is resized once at the end
  while (i >= 0 && i < length) {
    if ((flags & kStripSkipQuotes) && data_[i] == '"') {
      // A quoted span is jumped over as a whole; an unmatched quote ends the scan.
      int other = backward ? chars::OpeningQuote(data_, i) : chars::ClosingQuote(data_, length, i);
      if (other < 0) break;
      i = other + step;
      continue;
    }
    bool in_set = InSet(set, data_[i], flags & kStripIgnoreCase);
    // With kStripInvert, a character is removed when it is not in the set: "x1y2" with the digits
    // as set removes 'x' and 'y', leaving "12".
    if (in_set != static_cast<bool>(flags & kStripInvert)) {
      // The move excludes the terminator; the final Resize writes it. Moving forward, i stays put
      // because the next character now sits at i.
      memmove(data_ + i, data_ + i + 1, length - i - 1);
      --length;
      ++removed;
      if (flags & kStripFirstOnly) break;
      if (backward) --i;
    } else {
      if (flags & kStripUntilKept) break;
      i += step;
    }
  }
  if (removed > 0) Resize(length, true);
  return removed;
}

// ---- Comparison and tests

int String::Compare(const char* text) const {
  // A null text and "" both equal an empty string.
  bool other_empty = !text || !*text;
  if (length_ == 0) return other_empty ? 0 : -1;
  if (other_empty) return 1;
  // The +1 compares the terminator too: "ab" against "abc" meets '\0' against 'c' and gives -1.
  int n = std::min(length_, ClippedLength(text)) + 1;
  return Sign(memcmp(data_, text, n));
}

namespace {

int CompareBytes(const char* a, int a_length, const char* b, int b_length, Case mode, int limit) {
  // A non-positive limit gives -1 even for equal texts.
  if (limit <= 0) return -1;
  if (a_length == 0) return b_length == 0 ? 0 : -1;
  if (b_length == 0) return 1;
  // The limit can keep the terminator byte out: RemovePrefix and RemoveSuffixIgnoreCase pass limit
  // n, so exactly n bytes are compared inside the longer text.
  int n = static_cast<int>(std::min<int64_t>(std::min(a_length, b_length) + int64_t{1}, limit));
  if (mode == Case::kExact) return Sign(memcmp(a, b, n));
  for (int i = 0; i < n; ++i) {
    unsigned char x = chars::Lower(a[i]), y = chars::Lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace

int String::Compare(const char* text, Case mode, int limit) const {
  return CompareBytes(c_str(), length_, text ? text : kEmpty, ClippedLength(text), mode, limit);
}

int String::Compare(const String& other, Case mode, int limit) const {
  return CompareBytes(c_str(), length_, other.c_str(), other.length_, mode, limit);
}

// An empty prefix never matches, and a prefix longer than the string fails.
bool String::StartsWith(const char* prefix, int n) const {
  n = std::min(n, ClippedLength(prefix));
  return n > 0 && n <= length_ && memcmp(data_, prefix, n) == 0;
}

bool String::RemovePrefix(const char* prefix) {
  int n = ClippedLength(prefix);
  // Unlike RemoveSuffix, the prefix match ignores case.
  if (n == 0 || n > length_ || CompareBytes(data_, n, prefix, n, Case::kIgnore, n) != 0) {
    return false;
  }
  return DropFirst(n) == n;
}

bool String::RemoveSuffix(const char* suffix) {
  int n = ClippedLength(suffix);
  if (n == 0 || n > length_ || memcmp(data_ + length_ - n, suffix, n) != 0) return false;
  return DropLast(n) == n;
}

bool String::RemoveSuffixIgnoreCase(const char* suffix) {
  int n = ClippedLength(suffix);
  if (n == 0 || n > length_ ||
      CompareBytes(data_ + length_ - n, n, suffix, n, Case::kIgnore, n) != 0) {
    return false;
  }
  return DropLast(n) == n;
}

// On an empty string only c == 0 matches, which agrees with c_str()[0].
bool String::FirstIs(char c) const { return length_ > 0 ? data_[0] == c : c == 0; }
bool String::LastIs(char c) const { return length_ > 0 ? data_[length_ - 1] == c : c == 0; }
bool String::EndsWithLineBreak() const {
  return length_ > 0 && chars::IsLineBreak(data_[length_ - 1]);
}

bool String::ConsistsOf(const char* set) const {
  for (int i = 0; i < length_; ++i) {
    if (!InSet(set, data_[i])) return false;
  }
  return true;
}

// An empty string is blank because it has no character outside the set.
bool String::IsBlank() const { return ConsistsOf(" \t\r\n"); }

bool String::ContainsWhitespace() const {
  for (int i = 0; i < length_; ++i) {
    if (IsSpace(data_[i])) return true;
  }
  return false;
}

bool String::ToBool() const {
  // Works on a copy, so the string itself is not trimmed.
  String text(*this);
  text.Trim();
  if (text.IsEmpty()) return false;
  // Only these words, in any case, are false; anything else that is not blank, such as "2" or
  // "off", is true.
  for (const char* no : {"0", "n", "no", "f", "false"}) {
    if (text.Compare(no, Case::kIgnore) == 0) return false;
  }
  return true;
}

// The archive checksum, so that hashed keys agree with stored checksums.
uint32_t String::Hash() const { return ArchiveChecksum(data_, length_); }

bool operator==(const String& a, const String& b) {
  // The lengths are compared first, so texts differing only after an embedded NUL are still
  // unequal.
  return a.Length() == b.Length() && memcmp(a.c_str(), b.c_str(), a.Length()) == 0;
}
bool operator!=(const String& a, const String& b) { return !(a == b); }
bool operator==(const String& a, const char* b) {
  // A null text equals only an empty string.
  return a.Length() == ClippedLength(b) && memcmp(a.c_str(), b ? b : "", a.Length()) == 0;
}
bool operator!=(const String& a, const char* b) { return !(a == b); }

String operator+(const String& a, const String& b) {
  String result(a);
  result.Append(b);
  return result;
}

// ---- Reading from a byte stream

bool String::ReadLengthPrefixed(ByteReader& reader) {
  Clear();
  unsigned char prefix[4];
  if (!reader.Read(prefix, 4)) return false;
  // Little-endian: bytes 05 00 00 00 give 5. The top byte goes through uint32_t so the shift stays
  // well defined, and a set high bit then shows up as a negative length.
  int32_t length = static_cast<int32_t>(prefix[0] | (prefix[1] << 8) | (prefix[2] << 16) |
                                        (static_cast<uint32_t>(prefix[3]) << 24));
  if (length < 0) return false;
  // Zero is a valid empty string, not a failure.
  if (length == 0) return true;
  // The length comes from the file: an impossible one must be survivable.
  if (!SetLengthWithoutMemoryHandler(length) || !reader.Read(data_, length)) {
    // A failed read leaves no partial bytes behind.
    Clear();
    return false;
  }
  return true;
}

bool String::ReadNulTerminated(ByteReader& reader) {
  Clear();
  char c;
  while (reader.Read(&c, 1)) {
    if (c == 0) return true;
    // Each byte is appended as it arrives, so NUL is the only terminator.
    Append(c);
  }
  // The stream ended before a NUL; what was read stays in the string.
  return false;
}

}  // namespace qelu
