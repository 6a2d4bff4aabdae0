/*
 * Pins the behavior of the String formatting, number-text, parsing and version-comparison
 * functions with table-driven cases, each row checked against an exact expected result. Text
 * copies a String by its length, so every byte takes part in the comparisons. The tables also fix
 * the edge cases: truncation at kFormatBufferSize, 32-bit wrap in integer reads, and how suffixes
 * and units are chosen.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/string.h"

namespace qelu {
namespace {

std::string Text(const String& s) { return std::string(s.c_str(), s.Length()); }

TEST(StringFormat, PrintfConversions) {
  // The last conversion expects "2.00", which is the sum rounded as it is stored in binary and not
  // as it is written.
  EXPECT_EQ(Text(String::Formatted("%d|%s|%u|%X|%08X|%04X|%.2f", -5, "x", 7u, 255u, 0xABCu, 9u,
                                   1.005 + 1)),
            "-5|x|7|FF|00000ABC|0009|2.00");
  String s("keep ");
  s.AppendFormat("%d%%", 50);
  EXPECT_EQ(Text(s), "keep 50%");
  // Format clears first, so an empty result leaves the string empty even after it held "keep 50%".
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
}

TEST(StringFormat, OutsideTextIsDataNotFormat) {
  // Text from outside is appended or passed as an argument, so "%s" and "%n" stay as typed.
  const char* atom = "/x:%s%n%d";
  String box = String::Formatted("Illegal command line atom: %s", atom);
  EXPECT_EQ(Text(box), "Illegal command line atom: /x:%s%n%d");
  String plain;
  plain.Append(atom);
  EXPECT_EQ(Text(plain), atom);
}

TEST(StringFormat, PieceLongerThanWorkingBufferIsCut) {
  std::string long_text(100000, 'y');
  String s("<");
  s.AppendFormat("%s", long_text.c_str());
  // The leading "<" plus the buffer size less its terminator: the piece is cut to
  // kFormatBufferSize - 1 bytes, and its last kept byte is still 'y'.
  EXPECT_EQ(s.Length(), 1 + kFormatBufferSize - 1);
  EXPECT_EQ(s.c_str()[s.Length() - 1], 'y');
  String exact;
  // A piece of exactly kFormatBufferSize - 1 bytes fits whole.
  exact.Format("%s", std::string(kFormatBufferSize - 1, 'z').c_str());
  EXPECT_EQ(exact.Length(), kFormatBufferSize - 1);
  // Long texts go in unformatted and are not cut.
  String appended;
  appended.Append(long_text.c_str());
  EXPECT_EQ(appended.Length(), 100000);
}

TEST(StringNumbers, IntegerAndRealText) {
  // The smallest int64_t, written as an expression because its literal would not fit.
  EXPECT_EQ(Text(String::FromInteger(-9223372036854775807LL - 1)), "-9223372036854775808");
  EXPECT_EQ(Text(String::FromInteger(42)), "42");
  struct Row {
    double Value;
    int Precision;
    const char* Text;
  } rows[] = {
      {1.5, 2, "1.50"}, {1.5, 0, "2"},        {1.5, -1, "1.5"},   {2.0, -1, "2"},
      {0.0, -1, "0"},   {-0.25, -1, "-0.25"}, {100.0, -1, "100"}, {1.0000004, -1, "1"},
  };
  // Precision -1 takes the trimmed six-decimal path, so 1.0000004 rounds to 1.000000 and ends as
  // "1", while precision 0 rounds 1.5 to "2".
  for (const Row& c : rows) {
    EXPECT_EQ(Text(String::FromReal(c.Value, c.Precision)), c.Text) << c.Value;
  }
}

TEST(StringNumbers, ByteCountText) {
  struct Row {
    int64_t Bytes;
    const char* Text;
  } rows[] = {
      {1023, "1023 bytes"},          {1024, "1.00 KB"},    {1536, "1.50 KB"},
      {1048575, "1024.00 KB"},       {1048576, "1.00 MB"}, {1073741824, "1.00 GB"},
      {int64_t{1} << 40, "1.00 TB"}, {-5, "-5 bytes"},     {0, "0 bytes"},
  };
  // 1048575 stays in KB because the unit follows the byte count, giving "1024.00 KB"; -5 and 0
  // fall below 1024 and print as whole bytes.
  for (const Row& c : rows) EXPECT_EQ(Text(String::ByteCountText(c.Bytes)), c.Text);
}

TEST(StringNumbers, OrdinalText) {
  struct Row {
    int Value;
    const char* Text;
  } rows[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},     {4, "4th"}, {11, "11th"}, {20, "20th"},
              {21, "21st"}, {22, "22nd"}, {111, "111st"}, {0, "0th"}, {13, "13th"}, {113, "113rd"}};
  // The rows for 111 and 113 show that only 4 through 20 escape the last-digit suffix rule.
  for (const Row& c : rows) EXPECT_EQ(Text(String::OrdinalText(c.Value)), c.Text);
}

TEST(StringNumbers, TextToInteger) {
  String s("x-12+7y");
  // Starting at the '-', the read takes "-12" and stops at 4 on the '+', from where "+7" ends at
  // 6. Position 7 equals the length and -1 is negative, so both give kNoInteger.
  int pos = 1;
  EXPECT_EQ(s.ToIntegerAt(&pos), -12);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(s.ToIntegerAt(&pos), 7);
  EXPECT_EQ(pos, 6);
  pos = 7;
  EXPECT_EQ(s.ToIntegerAt(&pos), kNoInteger);
  pos = -1;
  EXPECT_EQ(s.ToIntegerAt(&pos), kNoInteger);

  // Commas are removed before reading, so the 13-digit value needs the 64-bit result; "v.5" starts
  // at its point and reads no digits.
  EXPECT_EQ(String("Size: 1,234,567,890,123 bytes").ToInt64(), 1234567890123LL);
  EXPECT_EQ(String("id -42").ToInt64(), -42);
  EXPECT_EQ(String("v.5").ToInt64(), 0);
  EXPECT_EQ(String("none").ToInt64(), 0);
  // The grouped 1000 is read past the leading '~', which is not a number start.
  EXPECT_EQ(String("~1,000").ToIntIgnoringGrouping(), 1000);
}

TEST(StringNumbers, ParseIntegerFlags) {
  struct Row {
    const char* Text;
    unsigned Flags;
    int Value;
    // Consumed is how far the cursor moved. Rows without digits show that it stays put, even when
    // leading space would have been skipped.
    int Consumed;
  } rows[] = {
      {"12 rest", 0, 12, 2},
      {"  12", 0, 0, 0},
      {"  12", kParseSkipLeadingSpace, 12, 4},
      {"-12", 0, -12, 3},
      {"-12", kParseNoSign, 0, 0},
      {"x", 0, 0, 0},
      {"x", kParseNoDigitsInvalid, kNoInteger, 0},
      {"1,234", 0, 1, 1},
      {"1,234", kParseGrouping, 1234, 5},
      {"12 , 3", kParseSkipTrailingSpace | kParseConsumeComma, 12, 5},
      {"12, 3", kParseConsumeComma, 12, 3},
      {"12,3", kParseGrouping | kParseConsumeComma, 123, 4},
      {"12,", kParseGrouping | kParseConsumeComma, 12, 3},
      {"4294967297", 0, 1, 10},  // 32-bit accumulation
  };
  for (const Row& c : rows) {
    const char* cursor = c.Text;
    EXPECT_EQ(ParseInteger(&cursor, c.Flags), c.Value) << c.Text << " " << c.Flags;
    EXPECT_EQ(cursor - c.Text, c.Consumed) << c.Text << " " << c.Flags;
  }
}

TEST(StringNumbers, CompareVersions) {
  struct Row {
    const char* A;
    const char* B;
    int Sign;
  } rows[] = {
      {"1.0", "1.0a", -1},  {"1.0b", "1.0a", 1}, {"1.2", "1.10", -1}, {"2", "1.9.9", 1},
      {"1.0", "1.0.0", -1}, {".5", "0.5", 0},    {"1.5", ".5", 1},    {"", "", 0},
      {"", "0", -1},        {"v1.2", "1.2", 1},  {"1a2", "1.2a", 0},  {"1.0b", "1.0B", 1},
  };
  // Only the sign of the result is compared. The rows fix that a point before any digit reads as
  // 0, that a letter anywhere is the one compared, and that letters compare by case.
  for (const Row& c : rows) {
    int result = CompareVersions(c.A, c.B);
    EXPECT_EQ((result > 0) - (result < 0), c.Sign) << c.A << " vs " << c.B;
  }
}

}  // namespace
}  // namespace qelu
