#pragma once
// The byte string of the system: 8-bit ANSI text with an explicit signed 32-bit length, always
// NUL-terminated, able to hold NUL bytes. An empty string owns no memory; c_str() then hands out a
// shared static "". Positions are zero-based, a position that was not found is -1, and kToEnd as a
// length or count means "to the end" or "up to the NUL".
#include <cstdarg>
#include <cstdint>
#include <vector>

#include "core/fatal.h"

namespace qelu {

class ByteReader;

inline constexpr int kToEnd = 0x7FFFFFFF;
// The largest block a String may request; a larger request is the fatal "String overflow (%d)".
inline constexpr int kMaxStringBlock = 0x3FFFFFFF;
// Every formatted piece is produced in a working buffer of this size and cut to fit it.
inline constexpr int kFormatBufferSize = 65536;
// The result of a text-to-integer read that found nothing or started outside the text.
inline constexpr int kNoInteger = -2147483647 - 1;

// Flag word of the general search (Find, FindInText) and of Replace.
enum FindFlags : unsigned {
  kFindIgnoreCase = 0x1,
  kFindWholeWord = 0x2,
  kFindWildcards = 0x4,     // '?' in the pattern matches any one character
  kReplaceFirstOnly = 0x8,  // Replace only: stop after the first, return its position
  kFindSkipQuotes = 0x10,   // nothing inside a double-quoted span matches
  kFindBackward = 0x20,
  kFindReturnEnd = 0x2000,           // position just after the match
  kFindCharacterSet = 0x4000,        // the pattern is a set of characters
  kFindStarPattern = 0x80000,        // '*' matches any text within one line; "**" is a literal '*'
  kFindHighBytesInWords = 0x100000,  // bytes >= 128 are word characters for kFindWholeWord
};

// Flag word of Strip.
enum StripFlags : unsigned {
  kStripIgnoreCase = 0x1,
  kStripFirstOnly = 0x8,    // stop after the first removal
  kStripSkipQuotes = 0x10,  // leave double-quoted spans alone
  kStripBackward = 0x20,
  kStripUntilKept = 0x40,  // stop at the first character that is kept
  kStripInvert = 0x80,     // remove the characters that are not in the set
};

// Flag word of Tokenise.
enum TokenFlags : unsigned {
  kTokenKeepEmpty = 0x1,  // also a final empty token after a trailing delimiter
  kTokenNulEnds = 0x2,
  kTokenLineEnds = 0x4,  // CR, LF, CR LF and LF CR end a token
  kTokenTrim = 0x8,
  kTokenQuotes = 0x10,             // delimiters inside double quotes do not split
  kTokenKeepDelimiter = 0x20,      // the token includes its delimiter or line ending
  kTokenUnquote = 0x100,           // remove one pair of enclosing double quotes
  kTokenUndoubleQuotes = 0x200,    // with kTokenUnquote: "" inside becomes "
  kTokenDoubledDelimiter = 0x400,  // a doubled delimiter does not split and stays
  kTokenBackslashEscape = 0x800,   // a backslash makes the next character ordinary
};

// Flag word of ParseInteger.
enum ParseFlags : unsigned {
  kParseSkipLeadingSpace = 0x1,
  kParseSkipTrailingSpace = 0x2,
  kParseNoSign = 0x4,
  kParseNoDigitsInvalid = 0x8,  // no digit gives kNoInteger instead of 0
  kParseConsumeComma = 0x10,    // one ',' after the number is consumed
  kParseGrouping = 0x20,        // ',' may appear among the digits
};

// Case option of the comparisons and searches that take one.
enum class Case { kExact, kIgnore };

class String {
 public:
  String() = default;
  String(const char* text);  // NOLINT: implicit on purpose, texts flow into Strings everywhere
  String(const char* text, int length);
  explicit String(char c);
  String(const String& other);
  String(String&& other) noexcept;
  ~String();

  String& operator=(const char* text);
  String& operator=(const String& other);
  String& operator=(String&& other) noexcept;

  // Formats a literal printf format; text from outside goes through Append or assignment.
  static String Formatted(const char* format, ...) QELU_PRINTF(1, 2);

  // ---- Assignment and ownership
  // A length below 1 or a null text clears; kToEnd means up to the NUL. The text may lie inside
  // this string's own block.
  bool Assign(const char* text, int length);
  // Copies up to the first NUL or up to bound bytes, whichever comes first.
  bool AssignBounded(const char* buffer, int bound);
  // Takes ownership of a malloc'ed block holding length characters (shrunk to length + 1).
  void Adopt(char* block, int length);
  void Clear();

  // ---- Length and storage
  int Length() const { return length_; }
  int Capacity() const { return capacity_; }
  bool IsEmpty() const { return length_ <= 0; }
  const char* c_str() const { return data_ ? data_ : kEmpty; }
  // The block itself, for platform calls that write into it; null while the string is empty.
  char* Buffer() { return data_; }
  // Checked access: outside [0, length) is an internal fatal error.
  char& operator[](int index);
  char operator[](int index) const;

  // n <= 0 frees the block. The block is reallocated to n + 33 bytes only when n reaches the
  // capacity or falls more than 512 below it; new characters are left as they were.
  bool SetLength(int n);
  // The same for sizes read from a file: failure, also of a size over the limit, is reported
  // and leaves the string unchanged.
  bool SetLengthWithoutMemoryHandler(int n);
  bool EnsureLength(int n);
  // Lengthens by n and returns where the new characters go (null when n < 1).
  char* Extend(int n);
  // After a platform call wrote a NUL-terminated text into the block.
  void RecomputeLength();

  // ---- The splice primitive: [pos, pos + count) becomes length bytes of source (which may lie
  // inside this string). count <= 0 inserts. False when nothing changed or arguments are bad.
  bool Splice(int pos, int count, const char* source, int length);
  bool SpliceFill(int pos, int count, char fill, int n);

  // ---- Editing
  bool Append(const char* text);
  bool Append(const char* text, int length);
  bool Append(const String& text);
  bool Append(char c);
  String& operator+=(const char* text);
  String& operator+=(const String& text);
  String& operator+=(char c);
  bool Insert(int pos, const char* text);
  bool Truncate(int pos);
  int DropFirst(int n);
  int DropLast(int n);
  int DropBothEnds(int n);
  bool DropFirstIf(char c);
  bool DropLastIf(char c);
  bool DropFirstIfIn(const char* set);
  char PopFirst();
  bool EnsureFirst(char c);
  void Quote();
  bool Unquote(char quote = '"');
  void TrimUnquoteTrim();
  // Removes every c from start on, examining at most max_examined characters.
  int RemoveChar(char c, int start = 0, int max_examined = kToEnd);
  // Removes the first max_count occurrences of text.
  int RemoveSubstring(const char* text, int max_count = kToEnd, Case mode = Case::kExact);
  int ReplaceChar(char from, char to, Case mode = Case::kExact);
  bool Fill(int pos, int count, char c, int n);
  void Uppercase();

  // ---- Trimming (whitespace is exactly space, TAB, CR and LF)
  void TrimRight();
  void TrimLeft();
  void Trim();
  int TrimRightChar(char c);
  int TrimRightSet(const char* set);
  int TrimLeftSet(const char* set);
  // Removes characters of set from start on (backward: from start clipped to length - 1, so pass
  // kToEnd for the end); returns how many went.
  int Strip(const char* set, unsigned flags = 0, int start = 0);

  // ---- Comparison and tests
  // Compares min(length, strlen) + 1 bytes, the terminator included, so a proper prefix sorts
  // first; an empty side sorts before a non-empty one.
  int Compare(const char* text) const;
  // As above over at most limit bytes; limit <= 0 gives -1.
  int Compare(const char* text, Case mode, int limit = kToEnd) const;
  int Compare(const String& other, Case mode, int limit = kToEnd) const;
  bool StartsWith(const char* prefix, int n = kToEnd) const;
  bool RemovePrefix(const char* prefix);  // case-insensitive
  bool RemoveSuffix(const char* suffix);
  bool RemoveSuffixIgnoreCase(const char* suffix);
  bool FirstIs(char c) const;
  bool LastIs(char c) const;
  bool EndsWithLineBreak() const;
  bool ConsistsOf(const char* set) const;
  bool IsBlank() const;
  bool ContainsWhitespace() const;
  bool ToBool() const;
  uint32_t Hash() const;

  // ---- Searching: a position or -1
  // flags: kFindIgnoreCase, kFindSkipQuotes.
  int FindChar(char c, int start = 0, unsigned flags = 0) const;
  int FindCharBackward(char c, int start = kToEnd, unsigned flags = 0) const;
  int FindFirstOf(const char* set, int start = 0) const;
  int FindFirstNotOf(const char* set, int start = 0) const;
  // The first digit, '+', '-' or '.'.
  int FindNumberStart(int start = 0) const;
  int Find(const char* pattern, int start = 0, unsigned flags = 0,
           int pattern_length = kToEnd) const;

  // ---- Replace: returns the occurrences found (replaced or skipped), or with kReplaceFirstOnly
  // the position of the replacement (-1 for none).
  int Replace(const char* find, const char* replacement, unsigned flags = 0, int start = 0,
              int max_count = kToEnd, int skip = 0);
  int ReplaceBytes(const char* find, int find_length, const char* replacement,
                   int replacement_length, unsigned flags, int start, int max_count, int skip);

  // ---- Extraction
  String Middle(int start, int count = kToEnd) const;
  String CutOut(int start, int count = kToEnd);
  // Everything from the match of text to the end moves into the result.
  String SplitOffAt(const char* text, Case mode = Case::kExact);
  // The result gets the text before the first c; this string keeps the text after it.
  String SplitAt(char c);
  String PopFirstLine();
  String PopFirstLineWithEnding();
  // The quoted text at pos (a doubled quote stands for one), removed with its quotes from here.
  String ExtractQuoted(char quote, int pos);
  // Adds each token to tokens; returns the number of tokens added.
  int Tokenise(const char* delimiters, unsigned flags, std::vector<String>& tokens) const;
  using TokenSink = void (*)(void* context, String& token);
  int Tokenise(const char* delimiters, unsigned flags, TokenSink sink, void* context) const;

  // ---- Formatting (literal formats only) and numbers
  bool Format(const char* format, ...) QELU_PRINTF(2, 3);
  bool AppendFormat(const char* format, ...) QELU_PRINTF(2, 3);
  bool FormatV(const char* format, va_list arguments);
  bool AppendFormatV(const char* format, va_list arguments);
  static String FromInteger(int64_t value);
  // precision < 0: "%.6f" without trailing zeros (and without a bare point).
  static String FromReal(double value, int precision);
  static String ByteCountText(int64_t bytes);
  static String OrdinalText(int value);
  // Optional sign, then digits, from *pos; *pos moves past them. kNoInteger outside the text.
  int ToIntegerAt(int* pos) const;
  // From the first digit, sign or point on, every ',' ignored.
  int64_t ToInt64() const;
  int ToIntIgnoringGrouping() const;

  // ---- Line endings and batch texts
  int NormaliseLineEndings();
  void EnsureTrailingLineEnd();
  void RemovePauseLines();

  // ---- Reading from a byte stream
  // A 4-byte little-endian signed length, then the bytes; on any failure the string is empty.
  bool ReadLengthPrefixed(ByteReader& reader);
  // The bytes up to a NUL; false when the stream ended first (what was read stays).
  bool ReadNulTerminated(ByteReader& reader);

 private:
  static const char kEmpty[1];
  bool Resize(int64_t n, bool with_memory_handler);
  // Makes room at pos for replacing count (clipped in place) bytes by n bytes.
  bool OpenGap(int pos, int* count, int64_t n);

  char* data_ = nullptr;
  int32_t length_ = 0;
  int32_t capacity_ = 0;
};

bool operator==(const String& a, const String& b);
bool operator!=(const String& a, const String& b);
bool operator==(const String& a, const char* b);
bool operator!=(const String& a, const char* b);
String operator+(const String& a, const String& b);

// The general search over any text (see FindFlags); pattern_length kToEnd means strlen.
int FindInText(const char* text, int length, const char* pattern, int pattern_length, int start,
               unsigned flags);
// The flag-word integer reader; *cursor is left after what was consumed.
int ParseInteger(const char** cursor, unsigned flags);
// Negative, 0 or positive as version text a is below, equal to or above b ("1.0" < "1.0a").
int CompareVersions(const char* a, const char* b);

}  // namespace qelu
