/*
 * A printf-style formatter into a fixed buffer. FormatIntoBufferV walks the format and parses each
 * directive into a Spec: flags, width, precision, size and conversion. It reads an argument of the
 * matching type and passes it to Integer, Fixed or Emit. All of these write through one Output,
 * which stores what fits and counts everything, so the result is the full length even when the
 * text is cut short. Fixed takes its digits from FixedDigits. An unknown conversion letter reaches
 * QELU_INTERNAL_ERROR.
 */
#include "core/print_format.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/decimal.h"

namespace qelu {
namespace {

// Writes what fits and counts everything.
class Output {
 public:
  Output(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}

  // One byte is kept back for the terminator. With capacity 4, at most three characters are stored
  // while length_ keeps counting.
  void Put(char c) {
    if (length_ + 1 < capacity_) buffer_[length_] = c;
    ++length_;
  }
  void Repeat(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  void Text(const char* text, int n) {
    for (int i = 0; i < n; ++i) Put(text[i]);
  }
  // The terminator goes after the text, or into the last byte when the text was cut. Capacity 0
  // writes nothing.
  int Finish() {
    if (capacity_ > 0) buffer_[length_ < capacity_ ? length_ : capacity_ - 1] = 0;
    return static_cast<int>(length_);
  }

 private:
  char* buffer_;
  size_t capacity_;
  size_t length_ = 0;
};

struct Spec {
  bool Left = false;
  bool Plus = false;
  bool Space = false;
  bool Alternate = false;
  bool Zero = false;
  int Width = 0;
  // -1 means no precision was given; an explicit ".0" gives 0.
  int Precision = -1;
  char Size = 0;  // 'H' for hh, 'h', 'l', 'L' for ll, 'z', 'j', 't'
  char Conversion = 0;
};

// Sign or prefix, then zeros to the width (when the 0 flag holds), then zeros to the precision,
// then the body, all padded to the width.
void Emit(Output& out, const Spec& spec, const char* prefix, int zeros, const char* body,
          int body_length, bool zero_pad) {
  const int prefix_length = static_cast<int>(strlen(prefix));
  int total = prefix_length + zeros + body_length;
  // Zero padding goes after the prefix. Width 5, prefix "-" and body "42" give padding 2 and
  // "-0042", not "00-42".
  int padding = spec.Width > total ? spec.Width - total : 0;
  if (!spec.Left && !zero_pad) out.Repeat(' ', padding);
  out.Text(prefix, prefix_length);
  if (!spec.Left && zero_pad) out.Repeat('0', padding);
  out.Repeat('0', zeros);
  out.Text(body, body_length);
  if (spec.Left) out.Repeat(' ', padding);
}

void Integer(Output& out, const Spec& spec, uint64_t magnitude, bool negative) {
  const char c = spec.Conversion;
  const bool is_signed = c == 'd' || c == 'i';
  const unsigned base = c == 'o' ? 8 : (c == 'x' || c == 'X') ? 16 : 10;
  const char* digit_set = c == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  char digits[24];
  int n = 0;
  // Digits fill the array backward from its end. 24 bytes hold the 22 octal digits of the largest
  // 64-bit value. A magnitude of 0 yields no digits at all.
  for (uint64_t v = magnitude; v; v /= base) digits[sizeof digits - 1 - n++] = digit_set[v % base];
  const char* body = digits + sizeof digits - n;
  int zeros = spec.Precision > n ? spec.Precision - n : 0;
  // With precision 0, the value 0 prints no digits.
  if (spec.Precision < 0 && n == 0) zeros = 1;  // zero is "0" unless the precision is 0
  char prefix[3] = {0, 0, 0};
  if (is_signed) {
    prefix[0] = negative ? '-' : spec.Plus ? '+' : spec.Space ? ' ' : 0;
  } else if (spec.Alternate && base == 8 && zeros == 0 && (n == 0 || body[0] != '0')) {
    zeros = 1;
  } else if (spec.Alternate && base == 16 && magnitude != 0) {
    prefix[0] = '0';
    prefix[1] = c;
  }
  // The 0 flag is ignored once a precision is given.
  Emit(out, spec, prefix, zeros, body, n, spec.Zero && spec.Precision < 0);
}

void Fixed(Output& out, const Spec& spec, double value) {
  const int precision = spec.Precision < 0 ? 6 : spec.Precision;
  const bool upper = spec.Conversion == 'F';
  // signbit puts '-' before -0.0 and negative NaN as well.
  char prefix[2] = {static_cast<char>(std::signbit(value) ? '-' : spec.Plus ? '+' : spec.Space ? ' ' : 0), 0};
  if (!std::isfinite(value)) {
    const char* word = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    Emit(out, spec, prefix, 0, word, 3, false);
    return;
  }
  char int_digits[kMaxIntegerDigits + 1];
  char fraction_digits[kMaxFractionDigits + 1];
  const int written = FixedDigits(value, precision, int_digits, fraction_digits);
  const int int_length = static_cast<int>(strlen(int_digits));
  const bool point = precision > 0 || spec.Alternate;
  // Sign, integer digits and point go through Emit's padding; the fraction follows, which is
  // right for every width since padding is never inserted after the point.
  const int fraction_length = precision;
  Spec head = spec;
  // The point and the fraction are taken out of the width, so zero padding lands before the
  // integer digits. For "%08.2f" with 3.5: head width 8-1-2 = 5, giving "00003" and then ".50".
  // With '-', the head is not padded and the spaces come at the end.
  head.Width = spec.Left ? 0 : spec.Width - (point ? 1 : 0) - fraction_length;
  Emit(out, head, prefix, 0, int_digits, int_length, spec.Zero);
  if (point) out.Put('.');
  out.Text(fraction_digits, written);
  // The digits FixedDigits returns are padded with zeros up to the precision.
  out.Repeat('0', precision - written);
  if (spec.Left) {
    const int total = static_cast<int>(strlen(prefix)) + int_length + (point ? 1 : 0) + precision;
    if (spec.Width > total) out.Repeat(' ', spec.Width - total);
  }
}

// Digits beyond the ninth are consumed but ignored, which keeps the value below int overflow.
int ReadNumber(const char*& p) {
  int value = 0;
  while (*p >= '0' && *p <= '9') {
    if (value < 100000000) value = value * 10 + (*p - '0');
    ++p;
  }
  return value;
}

}  // namespace

int FormatIntoBufferV(char* buffer, size_t capacity, const char* format, va_list arguments) {
  Output out(buffer, capacity);
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    ++p;
    Spec spec;
    for (;; ++p) {
      if (*p == '-') {
        spec.Left = true;
      } else if (*p == '+') {
        spec.Plus = true;
      } else if (*p == ' ') {
        spec.Space = true;
      } else if (*p == '#') {
        spec.Alternate = true;
      } else if (*p == '0') {
        spec.Zero = true;
      } else {
        break;
      }
    }
    // A negative '*' width means left alignment, as in printf. INT32_MIN becomes 0 because its
    // negation would overflow.
    if (*p == '*') {
      spec.Width = va_arg(arguments, int);
      if (spec.Width < 0) {
        spec.Left = true;
        spec.Width = spec.Width == INT32_MIN ? 0 : -spec.Width;
      }
      ++p;
    } else {
      spec.Width = ReadNumber(p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        spec.Precision = va_arg(arguments, int);
        // A negative '*' precision counts as no precision.
        if (spec.Precision < 0) spec.Precision = -1;
        ++p;
      } else {
        spec.Precision = ReadNumber(p);
      }
    }
    if (*p == 'h' || *p == 'l') {
      // "hh" and "ll" are stored as the single letters 'H' and 'L', and the pointer skips two
      // characters for them.
      spec.Size = *p == 'h' ? (p[1] == 'h' ? 'H' : 'h') : (p[1] == 'l' ? 'L' : 'l');
      p += (spec.Size == 'H' || spec.Size == 'L') ? 2 : 1;
    } else if (*p == 'z' || *p == 'j' || *p == 't') {
      spec.Size = *p++;
    }
    spec.Conversion = *p;
    switch (spec.Conversion) {
      case 'd':
      case 'i': {
        int64_t value;
        switch (spec.Size) {
          // Small types arrive promoted to int through "...", and the cast cuts them back to their
          // own width.
          case 'H': value = static_cast<signed char>(va_arg(arguments, int)); break;
          case 'h': value = static_cast<short>(va_arg(arguments, int)); break;
          case 'l': value = va_arg(arguments, long); break;
          case 'L': value = va_arg(arguments, long long); break;
          case 'z': case 't': value = va_arg(arguments, ptrdiff_t); break;
          case 'j': value = va_arg(arguments, intmax_t); break;
          default: value = va_arg(arguments, int); break;
        }
        // The negation is done in unsigned arithmetic, so INT64_MIN gives 2^63 without overflow.
        const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
        Integer(out, spec, magnitude, value < 0);
        break;
      }
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        uint64_t value;
        switch (spec.Size) {
          case 'H': value = static_cast<unsigned char>(va_arg(arguments, unsigned)); break;
          case 'h': value = static_cast<unsigned short>(va_arg(arguments, unsigned)); break;
          case 'l': value = va_arg(arguments, unsigned long); break;
          case 'L': value = va_arg(arguments, unsigned long long); break;
          case 'z': case 't': value = va_arg(arguments, size_t); break;
          case 'j': value = va_arg(arguments, uintmax_t); break;
          default: value = va_arg(arguments, unsigned); break;
        }
        Integer(out, spec, value, false);
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(arguments, int));
        Emit(out, spec, "", 0, &c, 1, false);
        break;
      }
      case 's': {
        const char* text = va_arg(arguments, const char*);
        if (!text) text = "(null)";
        int n = 0;
        while ((spec.Precision < 0 || n < spec.Precision) && text[n]) ++n;
        Emit(out, spec, "", 0, text, n, false);
        break;
      }
      case 'f':
      case 'F':
        Fixed(out, spec, va_arg(arguments, double));
        break;
      case '%':
        out.Put('%');
        break;
      default:
        QELU_INTERNAL_ERROR();
    }
  }
  return out.Finish();
}

int FormatIntoBuffer(char* buffer, size_t capacity, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int n = FormatIntoBufferV(buffer, capacity, format, arguments);
  va_end(arguments);
  return n;
}

}  // namespace qelu
