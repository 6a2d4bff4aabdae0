/*
 * Spells numbers out in English words. NumberToWords tries the year style first, then writes
 * "Negative " for a negative value, spells the floored whole part with AppendWholeWords, and adds
 * the fraction in the style asked for: cheque hundredths, eighths or thousandths, or decimal
 * digits. The plain style and any unknown style drop the fraction. OrdinalWords spells everything
 * above the last two digits with AppendWholeWords and takes the ending from the ordinal tables.
 * All words come from four static tables that are never changed.
 */
#include "core/number_words.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace qelu {
namespace {

// The index is the value itself, 0-19; AppendDecimals also indexes it with a single digit.
const char* const kOnes[20] = {
    "Zero",     "One",     "Two",     "Three",     "Four",     "Five",     "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",   "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen",
};
// Indexed by the tens digit. Only 2-9 are reached, because values below 20 come from kOnes.
const char* const kTens[10] = {
    "", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety",
};
// Used only by OrdinalWords, both for values below 20 and for the units after a tens word.
const char* const kOrdinals[20] = {
    "Zeroth",     "First",     "Second",    "Third",       "Fourth",     "Fifth",      "Sixth",
    "Seventh",    "Eighth",    "Ninth",     "Tenth",       "Eleventh",   "Twelfth",    "Thirteenth",
    "Fourteenth", "Fifteenth", "Sixteenth", "Seventeenth", "Eighteenth", "Nineteenth",
};
const char* const kTensOrdinals[10] = {
    "",         "",         "Twentieth",  "Thirtieth", "Fortieth",
    "Fiftieth", "Sixtieth", "Seventieth", "Eightieth", "Ninetieth",
};

// The words of a whole number n >= 0. Each scale divides by at least 100, so even the largest
// double comes down to the ones in a few dozen steps; fmod keeps every remainder exact.
void AppendWholeWords(String& out, double n) {
  static const struct {
    double Unit;
    const char* Word;
  } kScales[] = {{1e6, " Million"}, {1e3, " Thousand"}, {1e2, " Hundred"}};
  // Set once any scale or tens word is written, so "Zero" appears only for a number that is zero
  // as a whole, and not after "One Thousand" for 1000.
  bool wrote = false;
  for (const auto& scale : kScales) {
    if (n < scale.Unit) continue;
    double rest = std::fmod(n, scale.Unit);
    // Example 1000020: rest is 20, so the recursion writes "One", then come " Million" and a
    // space, and the loop continues with 20 to give "Twenty". The multiplier is spelled with the
    // same scales, so 2000000001 reads "Two Thousand Million One".
    AppendWholeWords(out, (n - rest) / scale.Unit);
    out += scale.Word;
    if (rest > 0) out += ' ';
    n = rest;
    wrote = true;
  }
  // n is below 100 here, and the cast is exact because only whole numbers reach this function.
  int small = static_cast<int>(n);
  if (small >= 20) {
    out += kTens[small / 10];
    small %= 10;
    if (small > 0) out += ' ';
    wrote = true;
  }
  if (small > 0 || !wrote) out += kOnes[small];
}

// Year style for 101-9999 with at least 10 past the thousand: the hundreds as a number, then the
// last two digits, "Oh Five" below ten. A year on a full hundred reads "Nineteen Hundred".
bool AppendYearWords(String& out, double value) {
  // Negative and out-of-range values fall back to plain words, and the cast cuts off any fraction.
  // Years with fewer than 10 past the thousand, such as 2005 or 1005, also fall back, which gives
  // "Two Thousand Five".
  if (!(value > 100 && value < 10000)) return false;
  int year = static_cast<int>(value);
  if (year % 1000 < 10) return false;
  // 2010 gives "Twenty" from 20, then "Ten" from rest 10. 101 gives "One", then "Oh One".
  AppendWholeWords(out, year / 100);
  out += ' ';
  int rest = year % 100;
  if (rest == 0) {
    out += "Hundred";
    return true;
  }
  if (rest < 10) out += "Oh ";
  AppendWholeWords(out, rest);
  return true;
}

void AppendEighths(String& out, double fraction) {
  static const char* const kEighths[] = {"One Eighth",   "One Fourth",   "Three Eighths",
                                         "One Half",     "Five Eighths", "Three Fourths",
                                         "Seven Eighths"};
  out += " and ";
  for (int i = 0; i < 7; ++i) {
    // The tolerance lets a fraction that is not exactly representable still match its eighth.
    if (std::fabs(fraction - (i + 1) / 8.0) <= 0.00001) {
      out += kEighths[i];
      return;
    }
  }
  // No eighth matched, so the fraction is written in rounded thousandths: 1.3 leaves about 0.3,
  // which gives "300/1000".
  out.AppendFormat("%.0f/1000", fraction * 1000);
}

void AppendDecimals(String& out, double fraction) {
  // The fraction is rounded to three places and trailing zeros are stripped. So 0.25 prints
  // "0.250" and reads "Two Five", and a fraction that prints as all zeros adds nothing, as for 5.
  String printed = String::Formatted("%.3f", fraction);
  const char* digits = printed.c_str() + printed.FindChar('.') + 1;
  int count = static_cast<int>(strlen(digits));
  while (count > 0 && digits[count - 1] == '0') --count;
  if (count == 0) return;
  out += " Point";
  for (int i = 0; i < count; ++i) {
    out += ' ';
    out += kOnes[digits[i] - '0'];
  }
}

}  // namespace

const char* OnesWord(int value) { return value >= 0 && value < 20 ? kOnes[value] : ""; }

// A non-finite value reads as 0. The year style is tried before the sign is taken off, so a
// negative year falls through to plain words with "Negative ".
String NumberToWords(double value, int style) {
  String out;
  if (!std::isfinite(value)) value = 0;
  if (style == kWordsYear && AppendYearWords(out, value)) return out;
  if (value < 0) {
    out += "Negative ";
    value = -value;
  }
  double whole = std::floor(value);
  double fraction = value - whole;
  AppendWholeWords(out, whole);
  switch (style) {
    case kWordsCheque:
      // 12.5 leaves a fraction of 0.5, which prints as "50/100". A whole number reads "No/100".
      if (fraction == 0) {
        out += " and No/100";
      } else {
        out += " and ";
        out.AppendFormat("%.0f/100", fraction * 100);
      }
      break;
    case kWordsEighths:
      // A whole number has no fraction to name.
      if (fraction > 0.00001) AppendEighths(out, fraction);
      break;
    case kWordsDecimal:
      AppendDecimals(out, fraction);
      break;
    default:
      break;
  }
  return out;
}

// Works in 64 bits so that negating the smallest int cannot overflow.
String OrdinalWords(int value) {
  String out;
  int64_t n = value;
  if (n < 0) {
    out += "Negative ";
    n = -n;
  }
  // From 100 up, the part without the last two digits is spelled as a cardinal. If nothing is left
  // over, "th" is joined straight onto its last word, so 100 gives "One Hundredth" and 2000 "Two
  // Thousandth".
  if (n >= 100) {
    int64_t rest = n % 100;
    AppendWholeWords(out, static_cast<double>(n - rest));
    if (rest == 0) {
      out += "th";
      return out;
    }
    out += ' ';
    n = rest;
  }
  // n is 0-99 here. It is 0 only when the input was 0, because a hundred with no rest has already
  // returned above.
  if (n < 20) {
    out += kOrdinals[n];
  } else if (n % 10 == 0) {
    out += kTensOrdinals[n / 10];
  } else {
    // 45 gives "Forty" from kTens, then "Fifth".
    out += kTens[n / 10];
    out += ' ';
    out += kOrdinals[n % 10];
  }
  return out;
}

}  // namespace qelu
