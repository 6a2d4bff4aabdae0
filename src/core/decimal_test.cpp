// Decimal text to double against the host's strtod, which rounds correctly: short and long
// numbers, the halfway points between neighbouring doubles, and both ends of the range.
#include "core/decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace qelu {
namespace {

void ExpectLikeStrtod(const std::string& text) {
  const double expected = strtod(text.c_str(), nullptr);
  const double actual = DecimalToDouble(text.c_str(), static_cast<int>(text.size()));
  uint64_t expected_bits, actual_bits;
  memcpy(&expected_bits, &expected, sizeof expected);
  memcpy(&actual_bits, &actual, sizeof actual);
  EXPECT_EQ(actual_bits, expected_bits) << text << ": " << actual << " instead of " << expected;
}

// The exact decimal expansion of a double, through the host's formatter.
std::string Expansion(double value) {
  char text[1500];
  snprintf(text, sizeof text, "%.1074f", value);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

TEST(DecimalToDouble, EverydayNumbers) {
  for (const char* text : {"0", "-0", "+0", "1", "-1", "0.1", "0.5", "16.00", "1600", "3.14159",
                           "123456789012345678901234567890", ".5", "5.", "-.25", "0007.250",
                           "1.7976931348623157", "99999999999999999999.9999999999"}) {
    ExpectLikeStrtod(text);
  }
}

TEST(DecimalToDouble, StopsAtTheFirstCharacterThatIsNotPartOfTheNumber) {
  EXPECT_EQ(DecimalToDouble("1.5.3", 5), 1.5);
  EXPECT_EQ(DecimalToDouble("12x4", 4), 12.0);
  EXPECT_EQ(DecimalToDouble("-", 1), 0.0);
  EXPECT_EQ(DecimalToDouble("2.5", 1), 2.0);
}

TEST(DecimalToDouble, HalfwayPointsAndTheirNeighboursRoundToEven) {
  std::mt19937_64 random(99);
  for (int i = 0; i < 300; ++i) {
    uint64_t bits = random() & 0x7FEFFFFFFFFFFFFFULL;
    double value;
    memcpy(&value, &bits, sizeof value);
    if (value > 1e300) value = std::ldexp(value, -900);
    if (value < 1e-300) value = std::ldexp(value, 900);
    // The midpoint between value and the next double is value + ulp / 2, exactly representable in
    // decimal; a digit more or less on its end falls on either side.
    const double next = std::nextafter(value, INFINITY);
    const long double middle = (static_cast<long double>(value) + next) / 2;
    char text[1500];
    snprintf(text, sizeof text, "%.1100Lf", middle);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    ExpectLikeStrtod(s);
    ExpectLikeStrtod(s + "0000001");
    std::string below = s;
    below.back() = static_cast<char>(below.back() - 1);
    ExpectLikeStrtod(below + "9999");
    ExpectLikeStrtod(Expansion(value));
  }
}

TEST(DecimalToDouble, RandomDigitStrings) {
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    const int int_digits = static_cast<int>(random() % 25);
    const int fraction_digits = static_cast<int>(random() % 30);
    for (int d = 0; d < int_digits; ++d) text += static_cast<char>('0' + random() % 10);
    if (fraction_digits) text += '.';
    for (int d = 0; d < fraction_digits; ++d) text += static_cast<char>('0' + random() % 10);
    ExpectLikeStrtod(text);
  }
}

TEST(DecimalToDouble, TheEndsOfTheRange) {
  ExpectLikeStrtod(Expansion(DBL_MAX));
  ExpectLikeStrtod(Expansion(DBL_MIN));
  ExpectLikeStrtod(Expansion(4.9e-324));
  ExpectLikeStrtod("0." + std::string(323, '0') + "247");  // below half the smallest: zero
  ExpectLikeStrtod("0." + std::string(323, '0') + "2470328229206232720882");
  ExpectLikeStrtod("0." + std::string(400, '0') + "1");
  ExpectLikeStrtod("1" + std::string(308, '0'));
  ExpectLikeStrtod("17976931348623158" + std::string(292, '0'));  // rounds to infinity
  ExpectLikeStrtod("1" + std::string(400, '0'));
  // Longer than any halfway point: the digits beyond count only as "not zero".
  ExpectLikeStrtod("0." + std::string(2000, '3'));
  ExpectLikeStrtod("1." + std::string(1000, '0') + "1");
  ExpectLikeStrtod(std::string(1000, '9') + ".5");
}

}  // namespace
}  // namespace qelu
