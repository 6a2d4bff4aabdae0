// Exact conversions with a small fixed-size big number: a double is an integer times a power of
// two, so its decimal expansion is finite and can be written out whole, and decimal text is a
// quotient of two integers, which is divided out to 54 bits with the remainder deciding the
// rounding.
#include "core/decimal.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/fatal.h"

namespace qelu {
namespace {

// Enough for a double's whole expansion: 53 + 1074 * log2(5) bits, 80 limbs, with room to spare.
constexpr int kLimbs = 130;
// A double's expansion has at most 767 significant digits and 1074 places after the point.
constexpr int kMaxExpansion = 1100;

class Big {
 public:
  explicit Big(uint64_t value) {
    limbs_[0] = static_cast<uint32_t>(value);
    limbs_[1] = static_cast<uint32_t>(value >> 32);
    size_ = limbs_[1] ? 2 : (limbs_[0] ? 1 : 0);
  }

  bool IsZero() const { return size_ == 0; }

  void MulAdd(uint32_t factor, uint32_t add) {
    uint64_t carry = add;
    for (int i = 0; i < size_; ++i) {
      carry += uint64_t{limbs_[i]} * factor;
      limbs_[i] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    if (carry) Push(static_cast<uint32_t>(carry));
  }

  void ShiftLeft(int bits) {
    if (size_ == 0 || bits == 0) return;
    const int words = bits / 32;
    const int rest = bits % 32;
    if (size_ + words + 1 > kLimbs) QELU_INTERNAL_ERROR();
    limbs_[size_ + words] = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const uint64_t wide = uint64_t{limbs_[i]} << rest;
      limbs_[i + words + 1] |= static_cast<uint32_t>(wide >> 32);
      limbs_[i + words] = static_cast<uint32_t>(wide);
    }
    for (int i = 0; i < words; ++i) limbs_[i] = 0;
    size_ += words + 1;
    Trim();
  }

  // Divides in place and returns the remainder.
  uint32_t DivSmall(uint32_t divisor) {
    uint64_t remainder = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const uint64_t part = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<uint32_t>(part / divisor);
      remainder = part % divisor;
    }
    Trim();
    return static_cast<uint32_t>(remainder);
  }

 private:
  void Push(uint32_t limb) {
    if (size_ == kLimbs) QELU_INTERNAL_ERROR();
    limbs_[size_++] = limb;
  }
  void Trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

  uint32_t limbs_[kLimbs];
  int size_;
};

// The decimal digits of value, most significant first, without leading zeros ("0" for zero).
int DecimalDigits(Big value, char* out) {
  char reversed[kMaxExpansion];
  int n = 0;
  do {
    uint32_t chunk = value.DivSmall(1000000000);
    for (int i = 0; i < 9; ++i, chunk /= 10) reversed[n++] = static_cast<char>('0' + chunk % 10);
  } while (!value.IsZero());
  while (n > 1 && reversed[n - 1] == '0') --n;
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

// Rounds digits[0, keep) by what follows up to length, to nearest with ties to even; returns true
// when the carry runs out of the first digit (all of them were 9s, now 0s).
bool RoundDigits(char* digits, int keep, int length) {
  if (keep >= length) return false;
  const char first = digits[keep];
  bool up = first > '5';
  if (first == '5') {
    bool beyond = false;
    for (int i = keep + 1; i < length && !beyond; ++i) beyond = digits[i] != '0';
    up = beyond || (keep > 0 && (digits[keep - 1] - '0') % 2 == 1);
  }
  if (!up) return false;
  for (int i = keep - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

}  // namespace

int FixedDigits(double value, int precision, char* int_digits, char* fraction_digits) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  int exponent = -1074;
  if (biased != 0) {
    mantissa |= uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  // |value| = mantissa * 2^exponent; with exponent < 0 that is mantissa * 5^-exponent /
  // 10^-exponent.
  Big big(mantissa);
  int places = 0;
  if (exponent >= 0) {
    big.ShiftLeft(exponent);
  } else {
    places = -exponent;
    for (int i = 0; i < places; ++i) big.MulAdd(5, 0);
  }
  char digits[kMaxExpansion + 2];
  char* all = digits + 1;
  int n = DecimalDigits(big, all);
  // Leading zeros so that at least one digit stands before the point.
  if (n <= places) {
    const int lead = places - n + 1;
    std::memmove(all + lead, all, n);
    std::memset(all, '0', lead);
    n += lead;
  }
  int int_length = n - places;
  const int kept_places = precision < places ? precision : places;
  if (RoundDigits(all, int_length + kept_places, n)) {
    --all;
    *all = '1';
    ++int_length;
  }
  std::memcpy(int_digits, all, int_length);
  int_digits[int_length] = 0;
  std::memcpy(fraction_digits, all + int_length, kept_places);
  fraction_digits[kept_places] = 0;
  return kept_places;
}

}  // namespace qelu
