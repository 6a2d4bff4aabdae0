/*
 * Checks Value's conversions through tables: each case builds a value with a setter and compares
 * ToInt, ToText, ToBool and IsEmpty with what is expected. Integer, Real and Text are small
 * builders for those tables. At builds a date and time whose date is set only for a nonzero month;
 * the cases treat time parts of -1 as no time.
 */
#include "core/registry_value.h"

#include <gtest/gtest.h>

namespace qelu {
namespace {

Value Integer(int64_t n) {
  Value v;
  v.SetInteger(n);
  return v;
}
Value Real(double r) {
  Value v;
  v.SetReal(r);
  return v;
}
Value Text(const char* t) {
  Value v;
  v.SetText(String(t));
  return v;
}

TEST(Value, Conversions) {
  struct Case {
    const char* Name;
    Value Given;
    int32_t AsInt;
    const char* AsText;
    bool AsBool;
    bool Empty;
  } cases[] = {
      {"integer", Integer(42), 42, "42", true, false},
      {"zero", Integer(0), 0, "0", false, true},
      {"wide integer keeps its low 32 bits", Integer(0x100000005LL), 5, "4294967301", true, false},
      {"negative", Integer(-7), -7, "-7", true, false},
      {"real", Real(2.75), 2, "2.75", true, false},
      {"negative real truncates toward zero", Real(-2.75), -2, "-2.75", true, false},
      {"whole real", Real(3.0), 3, "3", true, false},
      {"real zero", Real(0.0), 0, "0", false, true},
      {"huge real stays in range", Real(1e30), 2147483647, "1000000000000000019884624838656", true,
       false},
      {"number text", Text("123abc"), 123, "123abc", true, false},
      {"signed text", Text("-45"), -45, "-45", true, false},
      {"no digits", Text("abc"), 0, "abc", true, false},
      {"leading blank is not skipped", Text(" 12"), 0, " 12", true, false},
      {"no", Text(" No "), 0, " No ", false, false},
      {"empty text", Text(""), 0, "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Given.ToInt(), c.AsInt);
    EXPECT_STREQ(c.Given.ToText().c_str(), c.AsText);
    EXPECT_EQ(c.Given.ToBool(), c.AsBool);
    EXPECT_EQ(c.Given.IsEmpty(), c.Empty);
  }
}

CalendarDateTime At(int month, int day, int year, int hour, int minute, int second) {
  CalendarDateTime v;
  if (month) v.Date.Set(month, day, year);
  v.Time = {hour, minute, second};
  return v;
}

TEST(Value, DateAndTimeConversions) {
  const CalendarDateTime both = At(6, 5, 2007, 14, 3, 9);
  const CalendarDateTime date_only = At(6, 5, 2007, -1, -1, -1);
  const CalendarDateTime time_only = At(0, 0, 0, 7, 8, 9);
  const CalendarDateTime neither = At(0, 0, 0, -1, -1, -1);
  struct Case {
    const char* Name;
    CalendarDateTime Given;
    int32_t Format;
    const char* AsText;
    bool Empty;
  } cases[] = {
      {"date", both, kValueFormatDate, "6/5/2007", false},
      {"date and time", both, kValueFormatDateTime, "6/5/2007 14:03:09", false},
      {"date and time without a time", date_only, kValueFormatDateTime, "6/5/2007", false},
      {"date and time without a date", time_only, kValueFormatDateTime, "07:08:09", true},
      {"time", both, kValueFormatTime, "14:03:09", false},
      {"time without a date", time_only, kValueFormatTime, "07:08:09", false},
      {"empty date", neither, kValueFormatDate, "", true},
      {"empty time", date_only, kValueFormatTime, "", true},
      {"nothing at all", neither, kValueFormatDateTime, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Value v;
    v.SetDateTime(c.Given, c.Format);
    EXPECT_EQ(v.Kind, kValueDateTime);
    EXPECT_STREQ(v.ToText().c_str(), c.AsText);
    EXPECT_EQ(v.IsEmpty(), c.Empty);
    EXPECT_EQ(v.ToBool(), !c.Empty);
    // Every case expects ToInt to be the day number, whatever the format, even for time-only
    // values.
    EXPECT_EQ(v.ToInt(), c.Given.Date.DayNumber);
  }
}

TEST(Value, NoKindIsEmptyAndConvertsToNothing) {
  Value v;
  EXPECT_EQ(v.Kind, kValueNone);
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(v.ToInt(), 0);
  EXPECT_TRUE(v.ToText().IsEmpty());
  EXPECT_FALSE(v.ToBool());
}

TEST(Value, TextKeepsEmbeddedNulAndFormat) {
  Value v;
  v.SetText("a\0b", 3);
  EXPECT_EQ(v.Kind, kValueText);
  EXPECT_EQ(v.Format, kValueFormatText);
  EXPECT_EQ(v.Text.Length(), 3);
  v.SetInteger(1);
  // SetInteger clears the text and the text format left by SetText.
  EXPECT_TRUE(v.Text.IsEmpty());
  EXPECT_EQ(v.Format, kValueFormatNone);
}

}  // namespace
}  // namespace qelu
