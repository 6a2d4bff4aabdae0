#include "core/date_time.h"

#include <gtest/gtest.h>

#include "core/fixed_clock.h"

namespace qelu {
namespace {

const DateTime kJune2007 = {2007, 6, 5, 14, 3, 9};

CalendarDate Date(int month, int day, int year) {
  CalendarDate date;
  date.Set(month, day, year);
  return date;
}

TEST(CalendarDate, DayNumbersAndWeekdaysAcrossTheCalendarSwitch) {
  struct Case {
    int month, day, year;
    int day_number, weekday;
  } cases[] = {
      {1, 1, 2000, 2451544, 7},                                // Saturday
      {12, 31, 1999, 2451543, 6},                              // Friday
      {2, 29, 2000, 2451603, 3},                               // Tuesday
      {3, 1, 2000, 2451604, 4},   {10, 15, 1582, 2299160, 6},  // the first Gregorian day, a Friday
      {10, 4, 1582, 2299159, 5},                               // the last Julian day, a Thursday
      {7, 4, 1776, 2369915, 5},   {1, 1, -1, 1721057, 5},      // 1 BC
      {1, 1, -4713, -1, 2},                                    // Julian day 0, a Monday
      {3, 1, 1500, 2268992, 1},                                // 1500 was a Julian leap year
  };
  FixedClock clock(kJune2007);
  for (const Case& c : cases) {
    CalendarDate date = Date(c.month, c.day, c.year);
    EXPECT_EQ(date.day_number, c.day_number) << c.month << "/" << c.day << "/" << c.year;
    EXPECT_EQ(date.weekday, c.weekday) << c.month << "/" << c.day << "/" << c.year;
    CalendarDate back;
    back.SetDayNumber(c.day_number);
    EXPECT_EQ(back.month, c.month);
    EXPECT_EQ(back.day, c.day);
    EXPECT_EQ(back.year, c.year);
    EXPECT_EQ(back.weekday, c.weekday);
  }
}

TEST(CalendarDate, DayNumbersRoundTripAroundTheSwitch) {
  FixedClock clock(kJune2007);
  for (int base : {2299160, 2451544, 2400000}) {
    for (int n = base - 800; n < base + 800; ++n) {
      CalendarDate date;
      date.SetDayNumber(n);
      ASSERT_FALSE(date.IsEmpty()) << n;
      EXPECT_EQ(Date(date.month, date.day, date.year).day_number, n)
          << date.month << "/" << date.day << "/" << date.year;
    }
  }
}

TEST(CalendarDate, ValidityFollowsMonthLengthsAndLeapYears) {
  FixedClock clock(kJune2007);
  struct Case {
    int month, day, year;
    bool empty;
  } cases[] = {
      {2, 29, 2000, false}, {2, 29, 1900, true},  {2, 29, 1500, false}, {2, 29, 2007, true},
      {2, 29, 2004, false}, {2, 28, 1900, false}, {4, 31, 2007, true},  {12, 31, 2007, false},
      {0, 1, 2007, true},   {13, 1, 2007, true},  {1, 0, 2007, true},   {2, 29, -4, false},
      {2, 29, -5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Date(c.month, c.day, c.year).IsEmpty(), c.empty)
        << c.month << "/" << c.day << "/" << c.year;
  }
  CalendarDate invalid_year = Date(1, 1, 2007);
  invalid_year.year = kInvalidYear;
  EXPECT_TRUE(invalid_year.IsEmpty());
  EXPECT_TRUE(CalendarDate().IsEmpty());
}

TEST(CalendarDate, AddingDaysCrossesYearsAndTheSwitch) {
  FixedClock clock(kJune2007);
  CalendarDate date = Date(12, 31, 1999);
  date.AddDays(1);
  EXPECT_EQ(CompareDates(date, Date(1, 1, 2000)), 0);
  EXPECT_EQ(Date(1, 1, 2000).day_number - Date(12, 31, 1999).day_number, 1);
  date = Date(10, 4, 1582);
  date.AddDays(1);
  EXPECT_EQ(date.month, 10);
  EXPECT_EQ(date.day, 15);
  date.AddDays(-1);
  EXPECT_EQ(date.day, 4);
  CalendarDate empty;
  empty.AddDays(5);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.day_number, 0);
}

TEST(CalendarDate, ComparisonPutsEmptyDatesFirst) {
  FixedClock clock(kJune2007);
  CalendarDate empty;
  EXPECT_EQ(CompareDates(empty, CalendarDate()), 0);
  EXPECT_LT(CompareDates(empty, Date(1, 1, 1000)), 0);
  EXPECT_GT(CompareDates(Date(1, 1, 1000), Date(2, 30, 2007)), 0);
  EXPECT_LT(CompareDates(Date(10, 4, 1582), Date(10, 15, 1582)), 0);
}

TEST(CalendarDate, QuartersAndTheInvalidMarker) {
  FixedClock clock(kJune2007);
  EXPECT_EQ(Date(1, 1, 2007).Quarter(), 1);
  EXPECT_EQ(Date(3, 31, 2007).Quarter(), 1);
  EXPECT_EQ(Date(4, 1, 2007).Quarter(), 2);
  EXPECT_EQ(Date(12, 31, 2007).Quarter(), 4);
  EXPECT_EQ(CalendarDate().Quarter(), kInvalidYear);
}

TEST(CalendarDate, TwoDigitYearsGoToTheNearestCentury) {
  struct Case {
    int year, current, expected;
  } cases[] =
      {
          {99, 2007, 1999},   {5, 2007, 2005},   {57, 2007, 2057}, {58, 2007, 1958},
          {0, 2007, 2000},    {100, 2007, 2000}, {101, 2007, 101}, {-5, 2007, -5},
          {0, 2050, 2100},   // a tie between the current and the next century goes to the next
          {99, 2049, 2099},  // a tie between the previous and the current goes to the current
          {50, 1999, 1950},   {51, 1999, 1951},  {50, 2001, 2050}, {49, 1950, 1949},
          {1999, 2007, 1999},
      };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandTwoDigitYear(c.year, c.current), c.expected) << c.year << " in " << c.current;
  }
  FixedClock clock(kJune2007);
  EXPECT_EQ(Date(6, 15, 7).year, 2007);
  EXPECT_EQ(Date(6, 15, 58).year, 1958);
  EXPECT_EQ(CurrentYear(), 2007);
}

TEST(CalendarDateTime, MinutesAndHoursCarryBothWays) {
  FixedClock clock(kJune2007);
  struct Case {
    int hour, minute, add_minutes, add_hours;
    int expected_day, expected_hour, expected_minute;
  } cases[] = {
      {23, 30, 45, 0, 16, 0, 15}, {0, 10, -20, 0, 14, 23, 50},     {12, 0, 0, -25, 14, 11, 0},
      {12, 0, 0, 48, 17, 12, 0},  {12, 0, 2 * 1440, 0, 17, 12, 0},
  };
  for (const Case& c : cases) {
    CalendarDateTime value;
    value.date = Date(6, 15, 2007);
    value.time = {c.hour, c.minute, 7};
    value.AddMinutes(c.add_minutes);
    value.AddHours(c.add_hours);
    EXPECT_EQ(value.date.day, c.expected_day) << c.hour << ":" << c.minute;
    EXPECT_EQ(value.time.hour, c.expected_hour) << c.hour << ":" << c.minute;
    EXPECT_EQ(value.time.minute, c.expected_minute) << c.hour << ":" << c.minute;
    EXPECT_EQ(value.time.second, 7);
  }
  CalendarDateTime time_only;
  time_only.time = {23, 0, 0};
  time_only.AddMinutes(90);
  EXPECT_EQ(time_only.time.hour, 0);
  EXPECT_TRUE(time_only.date.IsEmpty());
  EXPECT_EQ(time_only.date.day_number, 0);
  CalendarDateTime date_only;
  date_only.date = Date(6, 15, 2007);
  date_only.AddHours(30);
  EXPECT_EQ(date_only.time.hour, -1);
  EXPECT_EQ(date_only.date.day, 15);
}

TEST(CalendarDateTime, InvalidTimeEqualsMidnight) {
  FixedClock clock(kJune2007);
  auto at = [](int hour, int minute, int second) {
    CalendarDateTime value;
    value.date = Date(6, 15, 2007);
    value.time = {hour, minute, second};
    return value;
  };
  CalendarDateTime no_time = at(-1, -1, -1);
  EXPECT_EQ(CompareDateTimes(no_time, at(0, 0, 0)), 0);
  EXPECT_LT(CompareDateTimes(no_time, at(0, 0, 1)), 0);
  EXPECT_GT(CompareDateTimes(at(9, 0, 0), no_time), 0);
  EXPECT_EQ(CompareDateTimes(no_time, at(25, 0, 0)), 0);
  EXPECT_LT(CompareDateTimes(at(9, 59, 59), at(10, 0, 0)), 0);
  EXPECT_GT(CompareDateTimes(at(10, 0, 2), at(10, 0, 1)), 0);
  CalendarDateTime earlier_day = at(23, 0, 0);
  earlier_day.date.AddDays(-1);
  EXPECT_LT(CompareDateTimes(earlier_day, at(1, 0, 0)), 0);
}

TEST(DateTime, FileTimesWithoutDateOrTimeSortLast) {
  const DateTime dated = {2007, 6, 5, 10, 0, 5};
  struct Case {
    DateTime a, b;
    int sign;
  } cases[] = {
      {{0, 0, 0, 10, 0, 0}, dated, 1},    {{0, 0, 0, 10, 0, 0}, {0, 0, 0, 10, 0, 0}, 0},
      {{2007, 6, 5, -1, 0, 0}, dated, 1}, {{2006, 12, 31, 23, 0, 0}, dated, -1},
      {{2007, 7, 1, 0, 0, 0}, dated, 1},  {{2007, 6, 5, 9, 59, 59}, dated, -1},
      {{2007, 6, 5, 10, 1, 0}, dated, 1}, {dated, dated, 0},
  };
  for (const Case& c : cases) {
    int result = CompareDateTimes(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a.year << "-" << c.a.month;
    int reverse = CompareDateTimes(c.b, c.a);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
  }
  EXPECT_EQ(CompareDateTimes(DateTime{2007, 6, 5, 10, 0, 8}, dated), 3);
  EXPECT_EQ(CompareDateTimes(DateTime{2007, 6, 5, 10, 0, -2147483647 - 1},
                             DateTime{2007, 6, 5, 10, 0, 2147483647}),
            -2147483647 - 1);
}

TEST(CalendarDateTime, FromDateTimeKeepsMissingParts) {
  FixedClock clock(kJune2007);
  CalendarDateTime value = CalendarDateTime::FromDateTime(kJune2007);
  EXPECT_EQ(value.date.day_number, Date(6, 5, 2007).day_number);
  EXPECT_EQ(value.time.hour, 14);
  EXPECT_EQ(value.time.second, 9);
  CalendarDateTime nothing = CalendarDateTime::FromDateTime(DateTime());
  EXPECT_TRUE(nothing.date.IsEmpty());
  EXPECT_FALSE(nothing.time.IsValid());
  EXPECT_EQ(nothing.time.minute, -1);
  EXPECT_EQ(CompareDates(CalendarDate::Today(), Date(6, 5, 2007)), 0);
  EXPECT_EQ(CalendarDateTime::Now().time.minute, 3);
}

TEST(LocalClock, ZoneOffsetTextSignsHoursAndMinutes) {
  struct Case {
    int offset, extra;
    const char* text;
  } cases[] = {
      {60, 0, "+0100"},  {0, 0, "+0000"},    {-330, 0, "-0530"},
      {60, 30, "+0130"}, {-60, 30, "-0030"}, {600, 125, "+1205"},
  };
  for (const Case& c : cases) {
    FixedClock clock(kJune2007, c.offset);
    EXPECT_EQ(ZoneOffsetText(c.extra), c.text) << c.offset << "+" << c.extra;
  }
}

TEST(LocalClock, TheRuntimeClockAnswersWhenNoneIsInstalled) {
  DateTime now = CurrentLocalClock().Now();
  EXPECT_GE(now.year, 2000);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  int offset = LocalZoneOffset();
  EXPECT_GE(offset, -14 * 60);
  EXPECT_LE(offset, 14 * 60);
}

}  // namespace
}  // namespace qelu
