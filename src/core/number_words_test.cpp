/*
 * Table tests for number words. Each case gives a value, a style and the exact words expected, and
 * any mismatch is reported with its value and style. The ordinal table covers the irregular
 * endings, the tens, the hundreds, a negative and zero.
 */
#include "core/number_words.h"

#include <gtest/gtest.h>

namespace qelu {
namespace {

// The cases pin the edges of each style. 100 and 10000 lie outside the year range and read as
// plain numbers, 2000 and 2005 have fewer than 10 past the thousand, and 1.3 is no eighth, so it
// falls back to thousandths.
TEST(NumberWords, EveryStyle) {
  struct Case {
    double Value;
    int Style;
    const char* Words;
  } cases[] = {
      {0, kWordsPlain, "Zero"},
      {7, kWordsPlain, "Seven"},
      {13, kWordsPlain, "Thirteen"},
      {20, kWordsPlain, "Twenty"},
      {21, kWordsPlain, "Twenty One"},
      {100, kWordsPlain, "One Hundred"},
      {101, kWordsPlain, "One Hundred One"},
      {999, kWordsPlain, "Nine Hundred Ninety Nine"},
      {1000, kWordsPlain, "One Thousand"},
      {12345, kWordsPlain, "Twelve Thousand Three Hundred Forty Five"},
      {1000000, kWordsPlain, "One Million"},
      {1000020, kWordsPlain, "One Million Twenty"},
      {2000000001, kWordsPlain, "Two Thousand Million One"},
      {-42, kWordsPlain, "Negative Forty Two"},
      {3.7, kWordsPlain, "Three"},
      {1999, kWordsYear, "Nineteen Ninety Nine"},
      {1905, kWordsYear, "Nineteen Oh Five"},
      {1900, kWordsYear, "Nineteen Hundred"},
      {2000, kWordsYear, "Two Thousand"},
      {2005, kWordsYear, "Two Thousand Five"},
      {2010, kWordsYear, "Twenty Ten"},
      {101, kWordsYear, "One Oh One"},
      {100, kWordsYear, "One Hundred"},
      {10000, kWordsYear, "Ten Thousand"},
      {12, kWordsCheque, "Twelve and No/100"},
      {12.5, kWordsCheque, "Twelve and 50/100"},
      {0.25, kWordsCheque, "Zero and 25/100"},
      {3.5, kWordsEighths, "Three and One Half"},
      {2.125, kWordsEighths, "Two and One Eighth"},
      {1.75, kWordsEighths, "One and Three Fourths"},
      {1.875, kWordsEighths, "One and Seven Eighths"},
      {1.3, kWordsEighths, "One and 300/1000"},
      {4, kWordsEighths, "Four"},
      {3.25, kWordsDecimal, "Three Point Two Five"},
      {0.205, kWordsDecimal, "Zero Point Two Zero Five"},
      {-1.5, kWordsDecimal, "Negative One Point Five"},
      {5, kWordsDecimal, "Five"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberToWords(c.Value, c.Style), c.Words) << c.Value << " style " << c.Style;
  }
  // 1e300 has no exact words to compare against. The check only asks that the scale recursion ends
  // and writes something.
  EXPECT_FALSE(NumberToWords(1e300, kWordsPlain).IsEmpty());
}

// Values of 100 and up check that "th" is joined straight onto the cardinal when the last two
// digits are zero.
TEST(NumberWords, Ordinals) {
  struct Case {
    int Value;
    const char* Words;
  } cases[] = {
      {1, "First"},
      {2, "Second"},
      {3, "Third"},
      {4, "Fourth"},
      {5, "Fifth"},
      {8, "Eighth"},
      {9, "Ninth"},
      {10, "Tenth"},
      {11, "Eleventh"},
      {12, "Twelfth"},
      {13, "Thirteenth"},
      {19, "Nineteenth"},
      {20, "Twentieth"},
      {21, "Twenty First"},
      {23, "Twenty Third"},
      {30, "Thirtieth"},
      {31, "Thirty First"},
      {45, "Forty Fifth"},
      {90, "Ninetieth"},
      {100, "One Hundredth"},
      {101, "One Hundred First"},
      {2000, "Two Thousandth"},
      {-2, "Negative Second"},
      {0, "Zeroth"},
  };
  for (const Case& c : cases) EXPECT_EQ(OrdinalWords(c.Value), c.Words) << c.Value;
}

}  // namespace
}  // namespace qelu
