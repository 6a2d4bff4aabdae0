/*
 * Table-driven checks of ParseDate, ParseTime and ParseDateTime: each case gives the input text
 * and the fields and remaining text expected afterwards. A FixedClock pins "now" to kJune2007 so
 * two-digit years expand the same way on every run, and the date-time cases also fix the local
 * zone at 60 minutes east of UTC so zone offsets convert predictably. Failed parses are checked
 * for cleared fields and an unmoved cursor.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/date_time.h"
#include "core/fixed_clock_test_support.h"

namespace qelu {
namespace {

// The fixed "now", 5 June 2007 at 14:03:09; its year 2007 is what places "07" in 2007 and "58" in
// 1958, the nearest century.
const DateTime kJune2007 = {2007, 6, 5, 14, 3, 9};

TEST(ParseDate, TextFormsOfADate) {
  FixedClock clock(kJune2007);
  // Rest is the text expected to remain after the cursor; nullptr marks a case that must fail, and
  // then Month, Day and Year hold the expected zeros.
  struct Case {
    const char* Text;
    bool DayFirst;
    int Month, Day, Year;
    const char* Rest;
  } cases[] = {
      {"6/15/07", false, 6, 15, 2007, ""},
      {"2007/6/15", false, 6, 15, 2007, ""},
      {"2007-06-15 10:00", true, 6, 15, 2007, " 10:00"},
      {"June 15th, 2007", false, 6, 15, 2007, ""},
      {"Jun 2007", false, 6, 1, 2007, ""},
      {"  Friday, June 15, 2007", false, 6, 15, 2007, ""},
      {"fri jun 15 2007", false, 6, 15, 2007, ""},
      {"JUNE 2nd, 2007", false, 6, 2, 2007, ""},
      {"March 21st 58", false, 3, 21, 1958, ""},
      {"March 2007 10:30", false, 3, 1, 2007, " 10:30"},
      {"15-Jun-2007", false, 6, 15, 2007, ""},
      {"15.jun.07", false, 6, 15, 2007, ""},
      {"15 June 2007", false, 0, 0, 0, nullptr},  // a number needs a separator
      {"6-2007", false, 6, 1, 2007, ""},
      {"6.15.2007, 9:00", false, 6, 15, 2007, ", 9:00"},
      {"15/6/07", true, 6, 15, 2007, ""},
      {"2007/6/15", true, 6, 15, 2007, ""},
      {"6/15/07", true, 0, 0, 0, nullptr},  // month 15
      {"2/30/07", false, 0, 0, 0, nullptr},
      {"13/1/07", false, 0, 0, 0, nullptr},
      {"", false, 0, 0, 0, nullptr},
      {"   ", false, 0, 0, 0, nullptr},
      {"14:00", false, 0, 0, 0, nullptr},
      {"Juneteenth", false, 0, 0, 0, nullptr},
      {"Someday", false, 0, 0, 0, nullptr},
      {"6", false, 0, 0, 0, nullptr},
      {"6/", false, 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    CalendarDate date;
    // Seeded with a real date so the test can see that a failed parse clears every field to 0
    // instead of leaving the old values.
    date.Set(1, 1, 1999);
    const char* cursor = c.Text;
    bool parsed = ParseDate(&cursor, date, c.DayFirst);
    // c.Rest doubles as the expected result: non-null means the parse must succeed.
    EXPECT_EQ(parsed, c.Rest != nullptr) << c.Text;
    EXPECT_EQ(date.Month, c.Month) << c.Text;
    EXPECT_EQ(date.Day, c.Day) << c.Text;
    EXPECT_EQ(date.Year, c.Year) << c.Text;
    if (parsed) {
      // Checks how far the cursor moved: an empty Rest means the whole text was consumed, while "
      // 10:00" means the time after the date was left for the caller.
      EXPECT_STREQ(cursor, c.Rest) << c.Text;
    } else {
      // Pointer equality, not string equality: on failure the cursor must still point at the very
      // start of the input.
      EXPECT_EQ(cursor, c.Text);
      EXPECT_EQ(date.DayNumber, 0);
      EXPECT_EQ(date.Weekday, 0);
    }
  }
}

// The return value reports whether the time is valid, not whether anything was read: "24:00" and
// "9:60" are read, stored and consumed, yet return false.
TEST(ParseTime, HoursMinutesSecondsAndMeridiem) {
  struct Case {
    const char* Text;
    bool Valid;
    int Hour, Minute, Second;
    const char* Rest;
  } cases[] = {
      {"3:04p", true, 15, 4, 0, ""},         {"12:30 am", true, 12, 30, 0, ""},
      {"12:30 pm", true, 12, 30, 0, ""},     {" 12:30:15 p.m. +0100", true, 12, 30, 15, " +0100"},
      {"1:02:03 PM", true, 13, 2, 3, ""},    {"11:59:59pm", true, 23, 59, 59, ""},
      {"10:20:30 x", true, 10, 20, 30, "x"}, {"0:00", true, 0, 0, 0, ""},
      {"24:00", false, 24, 0, 0, ""},        {"9:60", false, 9, 60, 0, ""},
      {"11:00 p", true, 23, 0, 0, ""},
  };
  for (const Case& c : cases) {
    TimeOfDay time;
    const char* cursor = c.Text;
    EXPECT_EQ(ParseTime(&cursor, time), c.Valid) << c.Text;
    EXPECT_EQ(time.Hour, c.Hour) << c.Text;
    EXPECT_EQ(time.Minute, c.Minute) << c.Text;
    EXPECT_EQ(time.Second, c.Second) << c.Text;
    EXPECT_STREQ(cursor, c.Rest) << c.Text;
  }
  // Inputs that never form h:mm; time starts as {1, 2, 3} so the reset of Hour and Minute to -1 is
  // visible, and the cursor must not move.
  for (const char* text : {"x", "12", "", "-3:00", "12.30"}) {
    TimeOfDay time = {1, 2, 3};
    const char* cursor = text;
    EXPECT_FALSE(ParseTime(&cursor, time)) << text;
    EXPECT_EQ(time.Hour, -1) << text;
    EXPECT_EQ(time.Minute, -1) << text;
    EXPECT_EQ(cursor, text);
  }
}

// The second FixedClock argument is the local offset in minutes, so "14:00 +0000" becomes 15:00
// local, and "23:30 -0500" is 04:30 UTC, which is 05:30 local on the 16th.
TEST(ParseDateTime, DateTimeAndZone) {
  FixedClock clock(kJune2007, 60);  // the local zone is one hour east of UTC
  struct Case {
    const char* Text;
    bool Parsed;
    // Hour and Minute -1 mean no time was read; Month and Day 0 mean no date, as in a time-only
    // input or a failure.
    int Month, Day, Hour, Minute;
  } cases[] = {
      {"6/15/07 14:00", true, 6, 15, 14, 0},
      {"June 15th, 2007, 10:30", true, 6, 15, 10, 30},
      {"6/15/07", true, 6, 15, -1, -1},
      {"6/15/07,  ", true, 6, 15, -1, -1},
      {"6/15/07 , 8:00", false, 0, 0, -1, -1},
      {"14:00", true, 0, 0, 14, 0},
      {"6/15/07 14:00 +0000", true, 6, 15, 15, 0},  // UTC is a zone too
      {"6/15/07 14:00 +", true, 6, 15, 14, 0},
      {"6/15/07 14:00 +0100", true, 6, 15, 14, 0},
      {"6/15/07 23:30 -0500", true, 6, 16, 5, 30},
      {"6/15/07 00:30 +0530", true, 6, 14, 20, 0},
      {"14:00 -0100", true, 0, 0, 16, 0},
      {"23:30 -0100", true, 0, 0, 1, 30},
      {"6/15/07 nonsense", false, 0, 0, -1, -1},
      {"6/15/07 25:00", false, 0, 0, -1, -1},
      {"nonsense", false, 0, 0, -1, -1},
      {"", false, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    CalendarDateTime value;
    EXPECT_EQ(ParseDateTime(c.Text, value), c.Parsed) << c.Text;
    EXPECT_EQ(value.Date.Month, c.Month) << c.Text;
    EXPECT_EQ(value.Date.Day, c.Day) << c.Text;
    EXPECT_EQ(value.Time.Hour, c.Hour) << c.Text;
    EXPECT_EQ(value.Time.Minute, c.Minute) << c.Text;
    // With no date (time-only input or failure) the day number must stay 0 as well, so "23:30
    // -0100" carries into 01:30 without creating a date.
    if (c.Month == 0) {
      EXPECT_EQ(value.Date.DayNumber, 0) << c.Text;
    }
  }
  CalendarDateTime day_first;
  // With day_first the first number is the day, so "15/6/07" gives 15 June instead of failing on
  // month 15.
  EXPECT_TRUE(ParseDateTime("15/6/07 8:00", day_first, true));
  EXPECT_EQ(day_first.Date.Month, 6);
  EXPECT_EQ(day_first.Date.Day, 15);
}

}  // namespace
}  // namespace qelu
