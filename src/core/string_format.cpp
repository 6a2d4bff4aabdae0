// printf-style formatting and the conversions between numbers and text.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/print_format.h"
#include "core/string.h"
#include "core/string_chars.h"

namespace qelu {

// ---- Formatting

bool String::Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  bool ok = FormatV(format, arguments);
  va_end(arguments);
  return ok;
}

bool String::AppendFormat(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  bool ok = AppendFormatV(format, arguments);
  va_end(arguments);
  return ok;
}

// Clearing first makes Format replace the old contents; when AppendFormatV then fails, for example
// on a null format, the string is left empty.
bool String::FormatV(const char* format, va_list arguments) {
  Clear();
  return AppendFormatV(format, arguments);
}

bool String::AppendFormatV(const char* format, va_list arguments) {
  if (!format) return false;
  // A piece longer than the working buffer is cut. A C runtime that does not terminate a
  // truncated text (and answers -1) gets its last byte terminated here.
  char buffer[kFormatBufferSize];
  buffer[0] = 0;
  va_list copy;
  // The formatter works on a copy, so the caller's argument list is not consumed by this call.
  va_copy(copy, arguments);
  int n = FormatIntoBufferV(buffer, kFormatBufferSize, format, copy);
  va_end(copy);
  // A negative answer, or one at least the buffer size, means the piece was cut; the length is
  // then recounted from what the buffer holds, at most kFormatBufferSize - 1 bytes.
  if (n < 0 || n >= kFormatBufferSize) {
    buffer[kFormatBufferSize - 1] = 0;
    n = static_cast<int>(strlen(buffer));
  }
  // An empty piece counts as success without calling Append; otherwise the result is Append's.
  return n == 0 || Append(buffer, n);
}

// ---- Numbers to text

String String::FromInteger(int64_t value) {
  return Formatted("%lld", static_cast<long long>(value));
}

String String::FromReal(double value, int precision) {
  // A non-negative precision goes to printf as is, so 1.5 with 0 gives "2". Without one, six
  // decimals are printed and trailing zeros and a bare point are dropped: 1.0000004 prints
  // "1.000000", becomes "1." and then "1".
  if (precision >= 0) return Formatted("%.*f", precision, value);
  String text = Formatted("%.6f", value);
  // Zeros are trimmed only when a point is present, so a text printed without one keeps all its
  // digits.
  if (text.FindChar('.') >= 0) {
    text.TrimRightChar('0');
    text.DropLastIf('.');
  }
  return text;
}

String String::ByteCountText(int64_t bytes) {
  constexpr int64_t kKilo = int64_t{1} << 10;
  constexpr int64_t kMega = int64_t{1} << 20;
  constexpr int64_t kGiga = int64_t{1} << 30;
  constexpr int64_t kTera = int64_t{1} << 40;
  const double value = static_cast<double>(bytes);
  // Counts below 1024 print as whole bytes; negative counts land here too, and the low 32 bits
  // kept through uint32_t still print -5 as "-5 bytes".
  if (bytes < kKilo) return Formatted("%d bytes", static_cast<int>(static_cast<uint32_t>(bytes)));
  // The unit is chosen from the byte count before dividing, so 1048575 bytes print as "1024.00
  // KB", not in MB.
  if (bytes < kMega) return Formatted("%.2f KB", value / kKilo);
  if (bytes < kGiga) return Formatted("%.2f MB", value / kMega);
  if (bytes < kTera) return Formatted("%.2f GB", value / kGiga);
  return Formatted("%.2f TB", value / kTera);
}

String String::OrdinalText(int value) {
  const char* suffix = "th";
  // Only 4 through 20 always take "th"; any other value, negatives included, takes its suffix from
  // its absolute last digit, so 21 gives "21st" and 111 gives "111st".
  if (value < 4 || value > 20) {
    switch (static_cast<int>(value % 10 < 0 ? -(value % 10) : value % 10)) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return Formatted("%d%s", value, suffix);
}

// ---- Text to numbers

namespace {

// Optional sign and decimal digits, accumulated with wrap-around like the machine would.
uint64_t ReadSignedDigits(const char* text, int length, int* pos, bool* negative) {
  *negative = false;
  // A sign is consumed even when no digit follows, so pos can move by one while the value stays 0.
  if (*pos < length && (text[*pos] == '+' || text[*pos] == '-')) {
    *negative = text[*pos] == '-';
    ++*pos;
  }
  uint64_t value = 0;
  while (*pos < length && chars::IsDigit(text[*pos])) {
    // Unsigned arithmetic wraps modulo 2^64 on long digit runs instead of stopping.
    value = value * 10 + static_cast<uint64_t>(text[*pos] - '0');
    ++*pos;
  }
  return value;
}

// Every comma is removed before the search, so "1,234" reads as 1234. The number starts at the
// first digit, sign or point; a point reads no digits, so "v.5" gives 0, as does a text with none
// of these.
int64_t GroupedNumber(const String& text) {
  String digits(text);
  digits.RemoveChar(',');
  int pos = digits.FindNumberStart();
  if (pos < 0) return 0;
  bool negative;
  uint64_t value = ReadSignedDigits(digits.c_str(), digits.Length(), &pos, &negative);
  return static_cast<int64_t>(negative ? 0 - value : value);
}

}  // namespace

// Reads a sign and digits from *pos and leaves *pos after them, keeping only the low 32 bits. An
// absent pos, or one outside the text, gives kNoInteger and leaves pos as it was.
int String::ToIntegerAt(int* pos) const {
  if (!pos || *pos < 0 || *pos >= length_) return kNoInteger;
  bool negative;
  uint32_t value = static_cast<uint32_t>(ReadSignedDigits(data_, length_, pos, &negative));
  return static_cast<int>(negative ? 0u - value : value);
}

int64_t String::ToInt64() const { return GroupedNumber(*this); }

int String::ToIntIgnoringGrouping() const {
  return static_cast<int>(static_cast<uint32_t>(GroupedNumber(*this)));
}

int ParseInteger(const char** cursor, unsigned flags) {
  // With kParseNoDigitsInvalid a text without digits answers kNoInteger, otherwise 0.
  const int none = (flags & kParseNoDigitsInvalid) ? kNoInteger : 0;
  if (!cursor || !*cursor) return none;
  const char* p = *cursor;
  auto skip_space = [&p] {
    while (chars::IsSpace(*p)) ++p;
  };
  if (flags & kParseSkipLeadingSpace) skip_space();
  bool negative = false;
  if (!(flags & kParseNoSign) && (*p == '+' || *p == '-')) negative = *p++ == '-';
  uint32_t value = 0;
  int digits = 0;
  for (;; ++p) {
    if (chars::IsDigit(*p)) {
      // The 32-bit unsigned accumulation wraps, so 4294967297 reads as 1.
      value = value * 10 + static_cast<uint32_t>(*p - '0');
      ++digits;
    } else if (!((flags & kParseGrouping) && *p == ',' && digits > 0 && chars::IsDigit(p[1]))) {
      break;
    }
  }
  if (digits == 0) return none;  // nothing numeric was consumed: the cursor stays
  if (flags & kParseSkipTrailingSpace) skip_space();
  // A separating comma, and the space after it, is taken only once digits were read.
  if ((flags & kParseConsumeComma) && *p == ',') {
    ++p;
    if (flags & kParseSkipTrailingSpace) skip_space();
  }
  *cursor = p;
  return static_cast<int>(negative ? 0u - value : value);
}

// ---- Version texts

namespace {

// Each run of digits becomes one number, and any other byte ends a run. A point before the first
// number adds a 0, so ".5" reads as 0 and 5. Only the last letter seen is kept, wherever it
// stands, so "1a2" and "1.2a" both read as 1, 2 and 'a'.
struct VersionText {
  std::vector<uint64_t> Numbers;
  unsigned char Letter = 0;

  explicit VersionText(const char* text) {
    bool in_number = false;
    for (const char* p = text ? text : ""; *p; ++p) {
      if (chars::IsDigit(*p)) {
        if (!in_number) Numbers.push_back(0);
        in_number = true;
        Numbers.back() = Numbers.back() * 10 + static_cast<uint64_t>(*p - '0');
        continue;
      }
      in_number = false;
      if (*p == '.' && Numbers.empty()) {
        Numbers.push_back(0);
      } else if (chars::IsLetter(*p)) {
        Letter = static_cast<unsigned char>(*p);
      }
    }
  }
};

}  // namespace

// Numbers are compared in order, and when one list is a prefix of the other the longer wins, so
// "1.0" is below "1.0.0". Only then are the letters compared as unsigned bytes, with no letter as
// 0, so "1.0a" is above "1.0" and "1.0b" is above "1.0B".
int CompareVersions(const char* a, const char* b) {
  VersionText x(a), y(b);
  size_t common = std::min(x.Numbers.size(), y.Numbers.size());
  for (size_t i = 0; i < common; ++i) {
    if (x.Numbers[i] != y.Numbers[i]) return x.Numbers[i] < y.Numbers[i] ? -1 : 1;
  }
  if (x.Numbers.size() != y.Numbers.size()) return x.Numbers.size() > common ? 1 : -1;
  return (x.Letter > y.Letter) - (x.Letter < y.Letter);
}

}  // namespace qelu
