#pragma once
// Filling texts that come from outside the program (the archive's localized texts, product names,
// paths, the system's error texts) with values. Such a text is never a printf format: only the
// conversions that the caller declares through the values it passes are filled, in the order of
// the values; "%%" is a percent sign, and every other '%' is shown as written. A value goes into
// the result as it is, never scanned for conversions. The result is as long as it needs to be.
//
// A caller documents its conversions by what it passes: a text fills "%s", a signed number "%d",
// an unsigned number "%u" and a character "%c". So FillText(text, {path, 5}) fills the first "%s"
// with path and the first "%d" after it with 5; a "%d" before that "%s" stays as written.
#include <cstdint>
#include <initializer_list>

#include "core/string.h"

namespace qelu {

// Refers to the text it was made from: made where it is passed, as in the examples above.
class FillValue {
 public:
  // NOLINTBEGIN(google-explicit-constructor): values are written in place, {path, 5}
  FillValue(const char* text);    // %s; null reads as empty
  FillValue(const String& text);  // %s, every byte of it
  FillValue(int number) : FillValue('d', number < 0, Magnitude(number)) {}
  FillValue(long number) : FillValue('d', number < 0, Magnitude(number)) {}
  FillValue(long long number) : FillValue('d', number < 0, Magnitude(number)) {}
  FillValue(unsigned number) : FillValue('u', false, number) {}
  FillValue(unsigned long number) : FillValue('u', false, number) {}
  FillValue(unsigned long long number) : FillValue('u', false, number) {}
  FillValue(char letter);  // %c; a NUL character is a NUL byte of the result
  // NOLINTEND(google-explicit-constructor)
  // A truth value declares no conversion; say what it should read as.
  FillValue(bool) = delete;

  // The letter after '%' that this value fills.
  char Conversion() const { return conversion_; }
  // The bytes the value puts into a text, and writing them at out (returns their end).
  int Length() const;
  char* WriteTo(char* out) const;

 private:
  template <typename Signed>
  static uint64_t Magnitude(Signed number) {
    return number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  }
  FillValue(char conversion, bool negative, uint64_t magnitude);

  char conversion_;
  const char* text_ = nullptr;  // %s and %c: the bytes to copy
  int length_ = 0;
  char letter_ = 0;
  bool negative_ = false;
  uint64_t magnitude_ = 0;
};

using FillValues = std::initializer_list<FillValue>;

// text filled with values; see above.
String FillText(const char* text, FillValues values);
String FillText(const String& text, FillValues values);
// The same, appended to out.
void AppendFilledText(String& out, const char* text, FillValues values);
void AppendFilledText(String& out, const String& text, FillValues values);

// text with every '%' doubled, so that filling gives it back unchanged: for an outside text that
// becomes part of a text before it is filled (a product name in a localized text).
String PercentSignsDoubled(const String& text);

}  // namespace qelu
