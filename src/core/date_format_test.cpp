/*
 * Checks the pattern formatter token by token through FormatDateTime, FormatDate and FormatNow.
 * Each test holds a FixedClock so that the current time is kJune2007. Each table pairs a pattern
 * with its exact expected text, including the default patterns used when the pattern is empty.
 */
#include <gtest/gtest.h>

#include "core/date_time.h"
#include "core/fixed_clock_test_support.h"

namespace qelu {
namespace {

// The fields are year, month, day, hour, minute and second; its weekday number prints as 3.
const DateTime kJune2007 = {2007, 6, 5, 14, 3, 9};  // a Tuesday

// Builds a value from month, day and year in the order CalendarDate::Set takes them, plus a time.
CalendarDateTime At(int month, int day, int year, int hour, int minute, int second) {
  CalendarDateTime value;
  value.Date.Set(month, day, year);
  value.Time = {hour, minute, second};
  return value;
}

TEST(DatePattern, EveryTokenOfTheDateAndTimeFormatter) {
  // The b case expects +0100 from the clock built here with 60.
  FixedClock clock(kJune2007, 60);
  CalendarDateTime value = CalendarDateTime::FromDateTime(kJune2007);
  struct Case {
    const char* Pattern;
    const char* Text;
  } cases[] = {
      {"d-M-yy h:ii:ssap", "5-Jun-2007 2:03:09p"},
      {"d", "5"},
      {"dd", "05"},
      {"D", "5th"},
      {"DD", "Fifth"},
      {"m", "6"},
      {"mm", "06"},
      {"M", "Jun"},
      {"MM", "June"},
      {"w", "3"},
      {"ww", "03"},
      {"W", "Tue"},
      {"WW", "Tuesday"},
      {"y", "07"},
      {"yy", "2007"},
      {"Y", "Oh Seven"},
      {"YY", "Two Thousand Seven"},
      {"H", "14"},
      {"HH", "14"},
      {"h", "2"},
      {"hh", "02"},
      {"i", "3"},
      {"ii", "03"},
      {"s", "9"},
      {"ss", "09"},
      {"ap", "p"},
      {"aP", "p"},
      {"AP", "p.m."},
      {"Ap", "p.m."},
      {"a", "a"},
      {"A x", "A x"},
      {"b", "+0100"},
      {"Q", "Q"},
      {"yyy", "200707"},
      {"ddd", "055"},
      {"MMM", "JuneJun"},
      {"[WW, MM D, yy]", "[Tuesday, June 5th, 2007]"},
      {"", "6/5/07 2:03:09p"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(value, c.Pattern), c.Text) << c.Pattern;
  // Leaving out the pattern gives the same default as the empty pattern.
  EXPECT_EQ(FormatDateTime(value), "6/5/07 2:03:09p");
  // FormatNow formats the time the fixed clock reports.
  EXPECT_EQ(FormatNow("m/d/yy HH:ii:ss"), "6/5/2007 14:03:09");
}

TEST(DatePattern, TwelveHourClockAndMeridiem) {
  FixedClock clock(kJune2007);
  struct Case {
    int Hour, Minute;
    const char* Pattern;
    const char* Text;
  } cases[] = {
      {0, 30, "AP", "a.m."}, {12, 0, "AP", "p.m."},   {11, 59, "ap", "a"}, {0, 30, "h", "12"},
      {12, 0, "h", "12"},    {13, 5, "h:ii", "1:05"}, {23, 0, "hh", "11"}, {9, 0, "hh", "09"},
  };
  // Hours 0 and 12 both print 12, and noon counts as p.m. because only hours below 12 are morning.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTime(At(6, 5, 2007, c.Hour, c.Minute, 0), c.Pattern), c.Text)
        << c.Hour << ":" << c.Minute << " " << c.Pattern;
  }
}

TEST(DatePattern, DateFormatterKnowsQuartersAndCopiesTimeLetters) {
  FixedClock clock(kJune2007);
  CalendarDate date;
  date.Set(11, 23, 1999);
  struct Case {
    const char* Pattern;
    const char* Text;
  } cases[] = {
      {"Q", "Q4"},
      {"d h:ii:ss ap b", "23 h:ii:ss ap b"},
      {"", "11/23/99"},
      {"DD", "Twenty Third"},
      {"YY", "Nineteen Ninety Nine"},
      {"WW", "Tuesday"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDate(date, c.Pattern), c.Text) << c.Pattern;
  // 11/23/1999 falls in the fourth quarter, and the default date pattern prints the year in two
  // digits.
  EXPECT_EQ(FormatDate(date), "11/23/99");
  CalendarDate early;
  early.Set(3, 1, 1905);
  // YY uses the year-words mode, which says 1905 as Nineteen Oh Five.
  EXPECT_EQ(FormatDate(early, "YY"), "Nineteen Oh Five");
  EXPECT_EQ(FormatDate(early, "Y"), "Oh Five");
}

TEST(DatePattern, EmptyDateHasNoNames) {
  FixedClock clock(kJune2007);
  // An empty date has no month or weekday name, so each name token adds nothing.
  EXPECT_EQ(FormatDate(CalendarDate(), "[M|MM|W|WW]"), "[|||]");
}

}  // namespace
}  // namespace qelu
