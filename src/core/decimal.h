#pragma once
// The exact decimal digits of a double, for the formatter's %f. They are what a correct C library
// gives (rounding to nearest, ties to even), without the C runtime's formatter, which with its own
// big-number code would make up a sixth of the stub. No heap: it runs on the out-of-memory path
// too.

namespace qelu {

// The digits of |value| rounded to precision places after the point: the integer part (at least
// one digit) into int_digits, then the fraction digits into fraction_digits, both NUL-terminated.
// A double has at most kMaxFractionDigits places, so only min(precision, its places) are written
// and returned; the places after those are zeros. int_digits needs kMaxIntegerDigits + 1 bytes,
// fraction_digits kMaxFractionDigits + 1. Infinities and NaNs are not digits: the caller tests
// for them first.
inline constexpr int kMaxIntegerDigits = 310;
inline constexpr int kMaxFractionDigits = 1074;
int FixedDigits(double value, int precision, char* int_digits, char* fraction_digits);

}  // namespace qelu
