// The formatter against the host C library's, which formats exactly: every conversion with its
// flags, widths and precisions, and doubles whose decimal expansions end on a tie.
#include "core/print_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <random>
#include <string>

namespace qelu {
namespace {

// Both formatters on the same arguments; the lambda is called once for each.
template <class... Arguments>
void ExpectLikeTheCLibrary(const char* format, Arguments... arguments) {
  char expected[2048];
  char actual[2048];
  const int expected_length = snprintf(expected, sizeof expected, format, arguments...);
  const int actual_length = FormatIntoBuffer(actual, sizeof actual, format, arguments...);
  EXPECT_STREQ(actual, expected) << "format " << format;
  EXPECT_EQ(actual_length, expected_length) << "format " << format;
}

TEST(PrintFormat, IntegersWithEveryFlagWidthAndPrecision) {
  const char* formats[] = {"%d",    "%i",     "%5d",   "%-5d|", "%05d",  "%+d",   "% d",   "%.3d",
                           "%.0d",  "%8.3d",  "%-+8.3d|", "%08.3d", "%u",  "%x",    "%X",    "%#x",
                           "%#X",   "%o",     "%#o",   "%#.0o", "%#5o",  "%04X",  "%08X",  "%02d",
                           "%04d",  "%*d",    "%-*d|", "%.*d",  "%+.0d", "% 05d"};
  const int values[] = {0, 1, -1, 7, 42, -42, 255, 4096, 2147483647, -2147483647 - 1};
  for (const char* format : formats) {
    for (int value : values) {
      if (std::string(format).find('*') != std::string::npos) {
        ExpectLikeTheCLibrary(format, 6, value);
        ExpectLikeTheCLibrary(format, -6, value);
      } else {
        ExpectLikeTheCLibrary(format, value);
      }
    }
  }
}

TEST(PrintFormat, SizedIntegers) {
  ExpectLikeTheCLibrary("%lld|%llu|%llx", -9223372036854775807LL - 1, 18446744073709551615ULL,
                        0x123456789ABCDEFULL);
  ExpectLikeTheCLibrary("%ld %lu %lx", -5L, 4000000000UL, 0xDEADBEEFUL);
  ExpectLikeTheCLibrary("%hd %hu %hhd %hhu", 70000, 70000, 300, 300);
  ExpectLikeTheCLibrary("%zu %zd %jd %td", size_t{12345}, ptrdiff_t{-3}, intmax_t{-77},
                        ptrdiff_t{9});
}

TEST(PrintFormat, CharactersTextsAndPercent) {
  ExpectLikeTheCLibrary("[%c][%3c][%-3c]", 'a', 'b', 'c');
  ExpectLikeTheCLibrary("[%s][%10s][%-10s][%.3s][%10.2s][%.0s]", "text", "right", "left",
                        "precision", "cut", "none");
  ExpectLikeTheCLibrary("100%% of %s", "it");
  // The precision bounds what is read: the text need not be terminated.
  const char unterminated[3] = {'a', 'b', 'c'};
  ExpectLikeTheCLibrary("%.3s", unterminated);
}

TEST(PrintFormat, FixedPointRoundsTheExactValueToNearestWithTiesToEven) {
  const char* formats[] = {"%f",    "%.0f",  "%.1f", "%.2f",  "%.3f",  "%.6f",    "%.10f",
                           "%.20f", "%#.0f", "%10.2f", "%-10.2f|", "%010.2f", "%+.2f", "% .2f",
                           "%+010.3f", "%F"};
  const double values[] = {0.0,    -0.0,   0.5,     1.5,      2.5,       0.125,   0.375,
                           1.005,  2.675,  1.125,   999.995,  9.999999,  -0.5,    -2.5,
                           1e-7,   123456789.125, 1e15 + 0.5, 9007199254740993.0, 1e21, 1e22,
                           1e300,  DBL_MAX, DBL_MIN, 4.9e-324, 0.1,     1.0 / 3, -1234.5678};
  for (const char* format : formats) {
    for (double value : values) ExpectLikeTheCLibrary(format, value);
  }
  ExpectLikeTheCLibrary("%.*f|%.*f", 3, 2.0005, -1, 2.5);
  ExpectLikeTheCLibrary("%.1074f", 4.9e-324);
  ExpectLikeTheCLibrary("%.1100f", 0.1);
  ExpectLikeTheCLibrary("%f %F %5f %-6f| %+f %010f", INFINITY, -INFINITY, NAN, INFINITY,
                        INFINITY, -INFINITY);
}

TEST(PrintFormat, FixedPointOfManyDoubles) {
  std::mt19937_64 random(1234);
  for (int i = 0; i < 3000; ++i) {
    uint64_t bits = random();
    double value;
    memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || std::fabs(value) > 1e30) value = std::ldexp(value, -1000);
    if (!std::isfinite(value)) continue;
    ExpectLikeTheCLibrary("%.2f|%.17f|%.0f", value, value, value);
    // Values with few binary places: ties in the decimal expansion are common among them.
    const double short_value = static_cast<double>(static_cast<int64_t>(bits % 100000)) / 64;
    ExpectLikeTheCLibrary("%.1f|%.2f|%.3f|%.5f", short_value, short_value, short_value,
                          short_value);
  }
}

TEST(PrintFormat, CutsToTheCapacityAndCountsTheWholeText) {
  char buffer[8];
  EXPECT_EQ(FormatIntoBuffer(buffer, sizeof buffer, "%s-%d", "abcdef", 12345), 12);
  EXPECT_STREQ(buffer, "abcdef-");
  EXPECT_EQ(FormatIntoBuffer(buffer, 1, "%d", 5), 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(FormatIntoBuffer(nullptr, 0, "%.2f", 3.14159), 4);
}

TEST(PrintFormatDeathTest, AConversionItDoesNotKnowIsAnInternalError) {
  char buffer[32];
  EXPECT_EXIT(FormatIntoBuffer(buffer, sizeof buffer, "%e", 1.0), testing::ExitedWithCode(1),
              "Internal Fatal Error");
}

}  // namespace
}  // namespace qelu
