/*
 * Unit tests of the calendar and clock code: day numbers and weekdays on both sides of the 1582
 * calendar switch and their inverse, validity by month length and leap year, day and minute
 * arithmetic, the comparisons' treatment of empty dates and missing times, two-digit year
 * expansion, and the zone-offset text. Most tests first create a FixedClock, because
 * CalendarDate::Set reads the current year from the clock whenever a year of 0-100 appears, and
 * CurrentYear, Today and Now are checked against it. The last test runs without one, so the real
 * clock answers.
 */
#include "core/date_time.h"

#include <gtest/gtest.h>

#include "core/fixed_clock_test_support.h"

namespace qelu {
namespace {

const DateTime kJune2007 = {2007, 6, 5, 14, 3, 9};

// Builds a date through Set, so a year of 0-100 passed here is expanded against the clock's year.
CalendarDate Date(int month, int day, int year) {
  CalendarDate date;
  date.Set(month, day, year);
  return date;
}

// Each row pins both conversions: Set must produce the day number and weekday, and SetDayNumber
// must rebuild the same month, day, year and weekday from that number.
TEST(CalendarDate, DayNumbersAndWeekdaysAcrossTheCalendarSwitch) {
  struct Case {
    int Month, Day, Year;
    int DayNumber, Weekday;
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
    CalendarDate date = Date(c.Month, c.Day, c.Year);
    // The rows for 10/4/1582 and 10/15/1582 have adjacent day numbers, so the ten dropped days
    // never get a number of their own.
    EXPECT_EQ(date.DayNumber, c.DayNumber) << c.Month << "/" << c.Day << "/" << c.Year;
    EXPECT_EQ(date.Weekday, c.Weekday) << c.Month << "/" << c.Day << "/" << c.Year;
    CalendarDate back;
    back.SetDayNumber(c.DayNumber);
    EXPECT_EQ(back.Month, c.Month);
    EXPECT_EQ(back.Day, c.Day);
    EXPECT_EQ(back.Year, c.Year);
    EXPECT_EQ(back.Weekday, c.Weekday);
  }
}

// Sweeps 1600 consecutive day numbers around each base, the switch day 2299160 included, and
// requires each to give a valid date that Set maps back to the same number, so the two formulas
// agree with no gaps or overlaps.
TEST(CalendarDate, DayNumbersRoundTripAroundTheSwitch) {
  FixedClock clock(kJune2007);
  for (int base : {2299160, 2451544, 2400000}) {
    for (int n = base - 800; n < base + 800; ++n) {
      CalendarDate date;
      date.SetDayNumber(n);
      // ASSERT stops at the first number that yields out-of-range fields, before Date is built
      // from them.
      ASSERT_FALSE(date.IsEmpty()) << n;
      EXPECT_EQ(Date(date.Month, date.Day, date.Year).DayNumber, n)
          << date.Month << "/" << date.Day << "/" << date.Year;
    }
  }
}

// 1900 is not leap under the Gregorian rule while 1500 is under the Julian one; -4 is leap and -5
// is not, since only divisibility by 4 counts before 1582.
TEST(CalendarDate, ValidityFollowsMonthLengthsAndLeapYears) {
  FixedClock clock(kJune2007);
  struct Case {
    int Month, Day, Year;
    bool Empty;
  } cases[] = {
      {2, 29, 2000, false}, {2, 29, 1900, true},  {2, 29, 1500, false}, {2, 29, 2007, true},
      {2, 29, 2004, false}, {2, 28, 1900, false}, {4, 31, 2007, true},  {12, 31, 2007, false},
      {0, 1, 2007, true},   {13, 1, 2007, true},  {1, 0, 2007, true},   {2, 29, -4, false},
      {2, 29, -5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Date(c.Month, c.Day, c.Year).IsEmpty(), c.Empty)
        << c.Month << "/" << c.Day << "/" << c.Year;
  }
  CalendarDate invalid_year = Date(1, 1, 2007);
  // The invalid marker is forced after Set because Set itself never produces it.
  invalid_year.Year = kInvalidYear;
  EXPECT_TRUE(invalid_year.IsEmpty());
  // A default date is empty because its month is 0.
  EXPECT_TRUE(CalendarDate().IsEmpty());
}

TEST(CalendarDate, AddingDaysCrossesYearsAndTheSwitch) {
  FixedClock clock(kJune2007);
  CalendarDate date = Date(12, 31, 1999);
  // 12/31/1999 is day number 2451543 and 1/1/2000 is 2451544, so one day forward lands on New
  // Year.
  date.AddDays(1);
  EXPECT_EQ(CompareDates(date, Date(1, 1, 2000)), 0);
  EXPECT_EQ(Date(1, 1, 2000).DayNumber - Date(12, 31, 1999).DayNumber, 1);
  date = Date(10, 4, 1582);
  // 4 and 15 October 1582 have adjacent day numbers, so one day forward skips the ten dropped
  // days, and one day back returns.
  date.AddDays(1);
  EXPECT_EQ(date.Month, 10);
  EXPECT_EQ(date.Day, 15);
  date.AddDays(-1);
  EXPECT_EQ(date.Day, 4);
  CalendarDate empty;
  // AddDays returns early for an empty date, so no date appears and the day number stays 0.
  empty.AddDays(5);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.DayNumber, 0);
}

TEST(CalendarDate, ComparisonPutsEmptyDatesFirst) {
  FixedClock clock(kJune2007);
  CalendarDate empty;
  EXPECT_EQ(CompareDates(empty, CalendarDate()), 0);
  EXPECT_LT(CompareDates(empty, Date(1, 1, 1000)), 0);
  // 2/30/2007 passes through Set but is empty by month length, so even the year 1000 sorts after
  // it.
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

// Example: 99 in 2007 weighs 1999, 2099 and 2199, which lie 8, 92 and 192 years away, so 1999
// wins; 101 and -5 lie outside 0-100 and come back unchanged.
TEST(CalendarDate, TwoDigitYearsGoToTheNearestCentury) {
  struct Case {
    int Year, Current, Expected;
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
    EXPECT_EQ(ExpandTwoDigitYear(c.Year, c.Current), c.Expected) << c.Year << " in " << c.Current;
  }
  // After the pure cases the clock is fixed so Set and CurrentYear use 2007.
  FixedClock clock(kJune2007);
  EXPECT_EQ(Date(6, 15, 7).Year, 2007);
  EXPECT_EQ(Date(6, 15, 58).Year, 1958);
  EXPECT_EQ(CurrentYear(), 2007);
}

// Example: 12:00 minus 25 hours is 720 - 1500 = -780 minutes, one day back with 660 left, so 11:00
// on the 14th; the seconds, 7, are never touched.
TEST(CalendarDateTime, MinutesAndHoursCarryBothWays) {
  FixedClock clock(kJune2007);
  struct Case {
    int Hour, Minute, AddMinutes, AddHours;
    int ExpectedDay, ExpectedHour, ExpectedMinute;
  } cases[] = {
      {23, 30, 45, 0, 16, 0, 15}, {0, 10, -20, 0, 14, 23, 50},     {12, 0, 0, -25, 14, 11, 0},
      {12, 0, 0, 48, 17, 12, 0},  {12, 0, 2 * 1440, 0, 17, 12, 0},
  };
  for (const Case& c : cases) {
    CalendarDateTime value;
    value.Date = Date(6, 15, 2007);
    // Both shifts run for every row; each row sets one of them to zero.
    value.Time = {c.Hour, c.Minute, 7};
    value.AddMinutes(c.AddMinutes);
    value.AddHours(c.AddHours);
    EXPECT_EQ(value.Date.Day, c.ExpectedDay) << c.Hour << ":" << c.Minute;
    EXPECT_EQ(value.Time.Hour, c.ExpectedHour) << c.Hour << ":" << c.Minute;
    EXPECT_EQ(value.Time.Minute, c.ExpectedMinute) << c.Hour << ":" << c.Minute;
    EXPECT_EQ(value.Time.Second, 7);
  }
  CalendarDateTime time_only;
  time_only.Time = {23, 0, 0};
  // 23:00 plus 90 minutes wraps to 00:30, but the day carry is dropped because the date is empty.
  time_only.AddMinutes(90);
  EXPECT_EQ(time_only.Time.Hour, 0);
  EXPECT_TRUE(time_only.Date.IsEmpty());
  EXPECT_EQ(time_only.Date.DayNumber, 0);
  CalendarDateTime date_only;
  date_only.Date = Date(6, 15, 2007);
  // Without a time even a 30-hour shift leaves the date on the 15th.
  date_only.AddHours(30);
  EXPECT_EQ(date_only.Time.Hour, -1);
  EXPECT_EQ(date_only.Date.Day, 15);
}

TEST(CalendarDateTime, InvalidTimeEqualsMidnight) {
  FixedClock clock(kJune2007);
  auto at = [](int hour, int minute, int second) {
    CalendarDateTime value;
    value.Date = Date(6, 15, 2007);
    value.Time = {hour, minute, second};
    return value;
  };
  CalendarDateTime no_time = at(-1, -1, -1);
  EXPECT_EQ(CompareDateTimes(no_time, at(0, 0, 0)), 0);
  EXPECT_LT(CompareDateTimes(no_time, at(0, 0, 1)), 0);
  EXPECT_GT(CompareDateTimes(at(9, 0, 0), no_time), 0);
  // Hour 25 makes the time invalid, so it compares as midnight too and equals no_time.
  EXPECT_EQ(CompareDateTimes(no_time, at(25, 0, 0)), 0);
  EXPECT_LT(CompareDateTimes(at(9, 59, 59), at(10, 0, 0)), 0);
  EXPECT_GT(CompareDateTimes(at(10, 0, 2), at(10, 0, 1)), 0);
  CalendarDateTime earlier_day = at(23, 0, 0);
  earlier_day.Date.AddDays(-1);
  // The dates differ, so the earlier day sorts first even though its hour is later.
  EXPECT_LT(CompareDateTimes(earlier_day, at(1, 0, 0)), 0);
}

// Each case is also checked in reverse, which must give the opposite sign.
TEST(DateTime, FileTimesWithoutDateOrTimeSortLast) {
  const DateTime dated = {2007, 6, 5, 10, 0, 5};
  struct Case {
    DateTime A, B;
    int Sign;
  } cases[] = {
      {{0, 0, 0, 10, 0, 0}, dated, 1},    {{0, 0, 0, 10, 0, 0}, {0, 0, 0, 10, 0, 0}, 0},
      {{2007, 6, 5, -1, 0, 0}, dated, 1}, {{2006, 12, 31, 23, 0, 0}, dated, -1},
      {{2007, 7, 1, 0, 0, 0}, dated, 1},  {{2007, 6, 5, 9, 59, 59}, dated, -1},
      {{2007, 6, 5, 10, 1, 0}, dated, 1}, {dated, dated, 0},
  };
  for (const Case& c : cases) {
    int result = CompareDateTimes(c.A, c.B);
    // Results are reduced to their sign because the function can return the raw seconds difference
    // rather than -1, 0 or 1.
    EXPECT_EQ((result > 0) - (result < 0), c.Sign) << c.A.Year << "-" << c.A.Month;
    int reverse = CompareDateTimes(c.B, c.A);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.Sign);
  }
  // Equal up to the minutes, so the seconds difference 8 - 5 = 3 comes back as it is.
  EXPECT_EQ(CompareDateTimes(DateTime{2007, 6, 5, 10, 0, 8}, dated), 3);
  // The difference, -4294967295, does not fit int and is clamped to INT32_MIN.
  EXPECT_EQ(CompareDateTimes(DateTime{2007, 6, 5, 10, 0, -2147483647 - 1},
                             DateTime{2007, 6, 5, 10, 0, 2147483647}),
            -2147483647 - 1);
}

TEST(CalendarDateTime, FromDateTimeKeepsMissingParts) {
  FixedClock clock(kJune2007);
  CalendarDateTime value = CalendarDateTime::FromDateTime(kJune2007);
  EXPECT_EQ(value.Date.DayNumber, Date(6, 5, 2007).DayNumber);
  EXPECT_EQ(value.Time.Hour, 14);
  EXPECT_EQ(value.Time.Second, 9);
  // A default DateTime has Month 0 and Hour -1, so neither part is set and Minute keeps its -1.
  CalendarDateTime nothing = CalendarDateTime::FromDateTime(DateTime());
  EXPECT_TRUE(nothing.Date.IsEmpty());
  EXPECT_FALSE(nothing.Time.IsValid());
  EXPECT_EQ(nothing.Time.Minute, -1);
  // Today and Now come from the fixed clock: 5 June 2007, minute 3.
  EXPECT_EQ(CompareDates(CalendarDate::Today(), Date(6, 5, 2007)), 0);
  EXPECT_EQ(CalendarDateTime::Now().Time.Minute, 3);
}

TEST(LocalClock, ZoneOffsetTextSignsHoursAndMinutes) {
  struct Case {
    int Offset, Extra;
    const char* Text;
  } cases[] = {
      {60, 0, "+0100"},  {0, 0, "+0000"},    {-330, 0, "-0530"},
      {60, 30, "+0130"}, {-60, 30, "-0030"}, {600, 125, "+1205"},
  };
  for (const Case& c : cases) {
    // A new FixedClock per case sets the zone offset; -330 minutes splits into 5 hours and 30
    // minutes, "-0530".
    FixedClock clock(kJune2007, c.Offset);
    EXPECT_EQ(ZoneOffsetText(c.Extra), c.Text) << c.Offset << "+" << c.Extra;
  }
}

TEST(LocalClock, TheRuntimeClockAnswersWhenNoneIsInstalled) {
  // No FixedClock here, so the installed platform clock or the C runtime's answers, and only
  // plausible ranges can be checked.
  DateTime now = CurrentLocalClock().Now();
  EXPECT_GE(now.Year, 2000);
  EXPECT_GE(now.Month, 1);
  EXPECT_LE(now.Month, 12);
  int offset = LocalZoneOffset();
  // Real zone offsets lie within fourteen hours of UTC.
  EXPECT_GE(offset, -14 * 60);
  EXPECT_LE(offset, 14 * 60);
}

}  // namespace
}  // namespace qelu
