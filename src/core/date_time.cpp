/*
 * Calendar arithmetic and the local clock behind it. A date is kept as a month/day/year triple
 * plus a day number (the Julian day number minus 1), from which the weekday follows. Set computes
 * the number from the triple and SetDayNumber does the reverse, so AddDays and the minute and hour
 * shifts move the number and rebuild the fields. The current date, year and zone offset come
 * through CurrentLocalClock, which prefers the seams' clock, then the installed platform clock,
 * then a C-runtime fallback, so Set also depends on the clock whenever it expands a year of 0-100.
 */
#include "core/date_time.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "core/seams.h"

namespace qelu {
namespace {

// C++ division truncates toward zero, so one is subtracted when the remainder is nonzero and the
// signs differ: FloorDiv(-10, 1440) is -1 where -10 / 1440 is 0, and FloorMod(-10, 1440) is then
// 1430.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

int Sign(int64_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// The Julian day number of a date: the proleptic Julian calendar before 15 October 1582, the
// Gregorian one from then on. Years count ..., -1 (1 BC), 1, ... with no year 0.
int64_t JulianDayNumber(int month, int day, int year) {
  // Packs the date as yyyymmdd so a single comparison with 15821015 picks the calendar; negative
  // years give negative values and always take the Julian branch.
  bool gregorian = int64_t{year} * 10000 + int64_t{month} * 100 + day >= 15821015;
  // 1 BC is astronomical year 0, so negative years move up by one before the arithmetic.
  int64_t astronomical = year < 0 ? int64_t{year} + 1 : year;
  // a is 1 for January and February and 0 otherwise, so the count starts in March and the leap day
  // falls at the end of the year; m runs from 0 for March to 11 for February.
  int64_t a = FloorDiv(14 - month, 12);
  int64_t y = astronomical + 4800 - a;
  int64_t m = month + 12 * a - 3;
  int64_t days = day + FloorDiv(153 * m + 2, 5) + 365 * y + FloorDiv(y, 4);
  // Example: 1 January 2000 gives a = 1, y = 6799, m = 10, days = 1 + 306 + 2481635 + 1699 =
  // 2483641, and the Gregorian correction -67 + 16 - 32045 yields 2451545.
  return gregorian ? days - FloorDiv(y, 100) + FloorDiv(y, 400) - 32045 : days - 32083;
}

// A local clock read from the C runtime, until a platform clock is installed.
class RuntimeClock : public LocalClock {
 public:
  DateTime Now() const override {
    std::time_t now = std::time(nullptr);
    // The struct is copied at once because localtime and gmtime may return the same static buffer,
    // which the gmtime call below would otherwise overwrite.
    std::tm local = *std::localtime(&now);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
  }
  int ZoneOffsetMinutes() const override {
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);
    std::tm utc = *std::gmtime(&now);
    // Local time and UTC differ by at most one calendar day; across a year boundary tm_yday jumps
    // between 0 and 364 or 365, so the sign of the year difference gives the day instead. Example:
    // local 1 January 00:30 against UTC 31 December 23:30 gives 1440 - 23 * 60 + 0 = 60 minutes
    // east.
    int days = local.tm_year != utc.tm_year ? Sign(local.tm_year - utc.tm_year)
                                            : local.tm_yday - utc.tm_yday;
    return days * 1440 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
  }
};

const RuntimeClock kRuntimeClock;
const LocalClock* platform_clock = &kRuntimeClock;

}  // namespace

// ---- Calendar rules

bool IsLeapYear(int year) {
  if (year % 4 != 0) return false;
  // From 1582 on, century years are leap only when divisible by 400 (1900 no, 2000 yes); before
  // that every year divisible by 4 is leap, including 1500 and negative years such as -4.
  if (year >= 1582 && year % 100 == 0) return year % 400 == 0;
  return true;
}

const char* MonthName(int month) {
  static const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
  return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

const char* WeekdayName(int weekday) {
  static const char* const kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
  return weekday >= 1 && weekday <= 7 ? kWeekdays[weekday - 1] : "";
}

int DaysInMonth(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int ExpandTwoDigitYear(int year, int current_year) {
  if (year < 0 || year > 100) return year;
  // century is the current year rounded down to a multiple of 100 (2007 gives 2000); FloorMod
  // keeps this right for negative years.
  int64_t century = current_year - FloorMod(current_year, 100);
  int64_t best = 0;
  int64_t best_distance = -1;
  // Three candidates a century apart; with <= a later candidate wins ties. Example: 58 in 2007
  // weighs 1958 (49 away), 2058 (51) and 2158 (151) and picks 1958, while 57 ties 1957 and 2057 at
  // 50 and gets 2057.
  for (int64_t candidate = century - 100 + year; candidate <= century + 100 + year;
       candidate += 100) {
    int64_t distance =
        candidate > current_year ? candidate - current_year : current_year - candidate;
    if (best_distance < 0 || distance <= best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  return static_cast<int>(best);
}

// ---- CalendarDate

CalendarDate CalendarDate::Today() {
  DateTime now = CurrentLocalClock().Now();
  CalendarDate date;
  date.Set(now.Month, now.Day, now.Year);
  return date;
}

void CalendarDate::Set(int new_month, int new_day, int new_year) {
  // CurrentYear() is read from the clock, so a year of 0-100 depends on the installed clock: 7
  // with the current year 2007 becomes 2007.
  if (new_year >= 0 && new_year <= 100) new_year = ExpandTwoDigitYear(new_year, CurrentYear());
  Month = new_month;
  Day = new_day;
  Year = new_year;
  // No check here: an impossible triple such as 30 February still gets a day number and weekday,
  // and IsEmpty rejects it later through the month length.
  DayNumber = static_cast<int32_t>(JulianDayNumber(Month, Day, Year) - 1);
  // Example: day number 2451544 (1 January 2000) gives (2451546 mod 7) + 1 = 7, Saturday.
  Weekday = static_cast<int32_t>(FloorMod(int64_t{DayNumber} + 2, 7) + 1);
}

void CalendarDate::SetDayNumber(int32_t new_day_number) {
  int64_t jdn = int64_t{new_day_number} + 1;
  int64_t b = 0;
  int64_t c = jdn + 32082;
  // 2299161 is the Julian day number of 15 October 1582 (day number 2299160): from there the
  // Gregorian inverse applies, with b counting centuries; before it, c starts from the Julian
  // epoch and b stays 0.
  if (jdn >= 2299161) {
    int64_t a = jdn + 32044;
    b = FloorDiv(4 * a + 3, 146097);
    c = a - FloorDiv(146097 * b, 4);
  }
  int64_t d = FloorDiv(4 * c + 3, 1461);
  int64_t e = c - FloorDiv(1461 * d, 4);
  int64_t m = FloorDiv(5 * e + 2, 153);
  // m / 10 is 1 only for January and February (m 10 and 11), which belong to the following year in
  // this March-based count.
  int64_t full_year = 100 * b + d - 4800 + m / 10;
  DayNumber = new_day_number;
  Day = static_cast<int32_t>(e - FloorDiv(153 * m + 2, 5) + 1);
  Month = static_cast<int32_t>(m + 3 - 12 * (m / 10));
  // Astronomical year 0 and below map back to years before Christ: 0 becomes -1 (1 BC), -4712
  // becomes -4713.
  Year = static_cast<int32_t>(full_year <= 0 ? full_year - 1 : full_year);
  Weekday = static_cast<int32_t>(FloorMod(int64_t{DayNumber} + 2, 7) + 1);
}

void CalendarDate::AddDays(int days) {
  // An empty date stays untouched, so a day carry from a time-only value never creates a date.
  if (IsEmpty()) return;
  int64_t moved = int64_t{DayNumber} + days;
  // A move out of int32 range leaves the date unchanged.
  if (moved < INT32_MIN || moved > INT32_MAX) return;
  SetDayNumber(static_cast<int32_t>(moved));
}

bool CalendarDate::IsEmpty() const {
  // DayNumber is not consulted, so a default date is empty through Month 0, and 2/30/2007 is empty
  // through the month length even though Set gave it a day number.
  return Month < 1 || Month > 12 || Weekday < 1 || Weekday > 7 || Day < 1 ||
         Day > DaysInMonth(Month, Year) || Year == kInvalidYear;
}

int CalendarDate::Quarter() const { return IsEmpty() ? kInvalidYear : (Month - 1) / 3 + 1; }

int CompareDates(const CalendarDate& a, const CalendarDate& b) {
  bool a_empty = a.IsEmpty();
  bool b_empty = b.IsEmpty();
  // The bool difference gives 0 when both are empty, -1 when only a is empty and 1 when only b is.
  if (a_empty || b_empty) return b_empty - a_empty;
  return Sign(int64_t{a.DayNumber} - b.DayNumber);
}

// ---- Times

bool TimeOfDay::IsValid() const {
  return Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59;
}

CalendarDateTime CalendarDateTime::Now() { return FromDateTime(CurrentLocalClock().Now()); }

CalendarDateTime CalendarDateTime::FromDateTime(const DateTime& value) {
  CalendarDateTime result;
  if (value.Month != 0) result.Date.Set(value.Month, value.Day, value.Year);
  // A DateTime with Month 0 leaves the date empty, and one with Hour -1 leaves all three time
  // fields at -1.
  if (value.Hour >= 0) result.Time = {value.Hour, value.Minute, value.Second};
  return result;
}

namespace {

void ShiftMinutes(CalendarDateTime& value, int64_t minutes) {
  TimeOfDay& time = value.Time;
  // Without a time nothing moves, the date included.
  if (time.Hour < 0) return;
  int64_t total = int64_t{time.Hour} * 60 + time.Minute + minutes;
  // Example: 23:30 plus 45 minutes is 1455, which is 1 day and 15 minutes, so 00:15 on the next
  // day; 00:10 minus 20 is -10, giving -1 day and 1430, so 23:50 on the day before. Seconds are
  // not touched.
  int64_t days = FloorDiv(total, 1440);
  total -= days * 1440;
  time.Hour = static_cast<int32_t>(total / 60);
  time.Minute = static_cast<int32_t>(total % 60);
  // A carry beyond int32 range leaves the date as it is, and AddDays ignores an empty date anyway.
  if (days >= INT32_MIN && days <= INT32_MAX) value.Date.AddDays(static_cast<int>(days));
}

}  // namespace

void CalendarDateTime::AddMinutes(int minutes) { ShiftMinutes(*this, minutes); }

// Hours are widened before multiplying so a large hour count cannot overflow int.
void CalendarDateTime::AddHours(int hours) { ShiftMinutes(*this, int64_t{hours} * 60); }

int CompareDateTimes(const CalendarDateTime& a, const CalendarDateTime& b) {
  // The date decides first, so 23:00 on the 14th sorts before 01:00 on the 15th whatever the
  // times.
  if (int dates = CompareDates(a.Date, b.Date)) return dates;
  bool a_valid = a.Time.IsValid();
  bool b_valid = b.Time.IsValid();
  auto is_midnight = [](const TimeOfDay& t) {
    return t.Hour == 0 && t.Minute == 0 && t.Second == 0;
  };
  if (!a_valid && !b_valid) return 0;
  // Any invalid time, hour 25 included, counts as exactly 00:00:00 and sorts below every other
  // valid time.
  if (!a_valid) return is_midnight(b.Time) ? 0 : -1;
  if (!b_valid) return is_midnight(a.Time) ? 0 : 1;
  if (a.Time.Hour != b.Time.Hour) return Sign(a.Time.Hour - b.Time.Hour);
  if (a.Time.Minute != b.Time.Minute) return Sign(a.Time.Minute - b.Time.Minute);
  return Sign(a.Time.Second - b.Time.Second);
}

int CompareDateTimes(const DateTime& a, const DateTime& b) {
  bool a_dated = a.Month != 0;
  bool b_dated = b.Month != 0;
  if (a_dated != b_dated) return a_dated ? -1 : 1;
  if (a_dated) {
    if (a.Year != b.Year) return Sign(int64_t{a.Year} - b.Year);
    if (a.Month != b.Month) return Sign(int64_t{a.Month} - b.Month);
    if (a.Day != b.Day) return Sign(int64_t{a.Day} - b.Day);
  }
  bool a_timed = a.Hour >= 0;
  bool b_timed = b.Hour >= 0;
  // Only Hour >= 0 decides whether a record has a time; minutes and seconds are compared without a
  // range check.
  if (a_timed != b_timed) return a_timed ? -1 : 1;
  if (a.Hour != b.Hour) return Sign(int64_t{a.Hour} - b.Hour);
  if (a.Minute != b.Minute) return Sign(int64_t{a.Minute} - b.Minute);
  // Damaged archive values may lie far apart: the difference is kept within int's range.
  int64_t seconds = int64_t{a.Second} - b.Second;
  // Example: seconds INT32_MIN against INT32_MAX differ by -4294967295, which clamps to INT32_MIN;
  // ordinary values return the plain difference, such as 3.
  return static_cast<int>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, seconds)));
}

// ---- The clock

void SetPlatformClock(const LocalClock* clock) { platform_clock = clock ? clock : &kRuntimeClock; }

const LocalClock& CurrentLocalClock() {
  // A clock in the seams overrides the platform one for as long as it is set, which is how tests
  // fix "now" and the zone.
  const LocalClock* replacement = CurrentSeams().Clock;
  return replacement ? *replacement : *platform_clock;
}

int CurrentYear() { return CurrentLocalClock().Now().Year; }

int LocalZoneOffset() { return CurrentLocalClock().ZoneOffsetMinutes(); }

String ZoneOffsetText(int extra_minutes) {
  int64_t total = int64_t{LocalZoneOffset()} + extra_minutes;
  // The sign is printed once and the hours and minutes come from the magnitude, so -30 minutes is
  // "-0030" even though its hour part is 0.
  int64_t magnitude = total < 0 ? -total : total;
  return String::Formatted("%c%02d%02d", total < 0 ? '-' : '+', static_cast<int>(magnitude / 60),
                           static_cast<int>(magnitude % 60));
}

}  // namespace qelu
