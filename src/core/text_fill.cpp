#include "core/text_fill.h"

#include <cstring>
#include <utility>

namespace qelu {
namespace {

int DigitCount(uint64_t magnitude) {
  int digits = 1;
  while (magnitude >= 10) {
    magnitude /= 10;
    ++digits;
  }
  return digits;
}

// Walks text once and hands each piece of the result to emit(bytes, length) in order: the runs of
// the text, the single '%' of each "%%", and the values at the conversions they declare.
template <typename Emit>
void Fill(const char* text, int length, FillValues values, Emit emit) {
  const FillValue* next = values.begin();
  int run_start = 0;
  for (int i = 0; i + 1 < length; ++i) {
    if (text[i] != '%') continue;
    const char conversion = text[i + 1];
    if (conversion == '%') {
      emit(text + run_start, i + 1 - run_start, nullptr);
    } else if (next != values.end() && conversion == next->Conversion()) {
      emit(text + run_start, i - run_start, next);
      ++next;
    } else {
      continue;  // shown as written, with what follows it
    }
    ++i;
    run_start = i + 1;
  }
  emit(text + run_start, length - run_start, nullptr);
}

// The result is made apart from out and added at the end, so that text or a value may be out.
String Filled(const char* text, int length, FillValues values) {
  if (!text) length = 0;
  int64_t total = 0;
  Fill(text, length, values, [&total](const char*, int n, const FillValue* value) {
    total += n + (value ? value->Length() : 0);
  });
  String out;
  if (total <= 0) return out;
  // A result beyond what a String may hold ends as the String's own overflow.
  if (total > kMaxStringBlock) total = kMaxStringBlock + int64_t{1};
  char* at = out.Extend(static_cast<int>(total));
  Fill(text, length, values, [&at](const char* bytes, int n, const FillValue* value) {
    if (n > 0) memcpy(at, bytes, static_cast<size_t>(n));
    at += n;
    if (value) at = value->WriteTo(at);
  });
  return out;
}

void AppendFilled(String& out, const char* text, int length, FillValues values) {
  String filled = Filled(text, length, values);
  if (out.IsEmpty()) {
    out = std::move(filled);
  } else {
    out.Append(filled);
  }
}

int ClippedLength(const char* text) {
  return text ? static_cast<int>(strnlen(text, static_cast<size_t>(kMaxStringBlock))) : 0;
}

}  // namespace

FillValue::FillValue(const char* text)
    : conversion_('s'), text_(text ? text : ""), length_(ClippedLength(text)) {}

FillValue::FillValue(const String& text)
    : conversion_('s'), text_(text.c_str()), length_(text.Length()) {}

FillValue::FillValue(char letter) : conversion_('c'), length_(1), letter_(letter) {}

FillValue::FillValue(char conversion, bool negative, uint64_t magnitude)
    : conversion_(conversion), negative_(negative), magnitude_(magnitude) {}

int FillValue::Length() const {
  if (conversion_ == 's' || conversion_ == 'c') return length_;
  return (negative_ ? 1 : 0) + DigitCount(magnitude_);
}

char* FillValue::WriteTo(char* out) const {
  if (conversion_ == 's' || conversion_ == 'c') {
    if (length_ > 0) memcpy(out, conversion_ == 'c' ? &letter_ : text_, length_);
    return out + length_;
  }
  if (negative_) *out++ = '-';
  char* end = out + DigitCount(magnitude_);
  uint64_t rest = magnitude_;
  for (char* p = end; p != out;) {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  return end;
}

String FillText(const char* text, FillValues values) {
  return Filled(text, ClippedLength(text), values);
}

String FillText(const String& text, FillValues values) {
  return Filled(text.c_str(), text.Length(), values);
}

void AppendFilledText(String& out, const char* text, FillValues values) {
  AppendFilled(out, text, ClippedLength(text), values);
}

void AppendFilledText(String& out, const String& text, FillValues values) {
  AppendFilled(out, text.c_str(), text.Length(), values);
}

String PercentSignsDoubled(const String& text) {
  String doubled(text);
  doubled.Replace("%", "%%");
  return doubled;
}

}  // namespace qelu
