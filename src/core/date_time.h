#pragma once
// Dates and times: the file-time record, calendar dates with day numbers across the switch from
// the Julian to the Gregorian calendar (4 October 1582 is followed by 15 October), times of day,
// the date-pattern language, and parsing dates and times from text.
#include <cstdint>

#include "core/string.h"

namespace qelu {

// The year of an invalid date, and the quarter of an empty one.
inline constexpr int kInvalidYear = -2147483647 - 1;

// A file time converted to local time. Month 0 means no date, hour -1 means no time.
struct DateTime {
  int32_t Year = 0;
  int32_t Month = 0;
  int32_t Day = 0;
  int32_t Hour = -1;
  int32_t Minute = 0;
  int32_t Second = 0;
};

// Orders file times: a record without a date sorts after every dated one, and with equal dates a
// record without a time after one with a time; the last step is the difference of the seconds.
int CompareDateTimes(const DateTime& a, const DateTime& b);

struct CalendarDate {
  int32_t DayNumber = 0;  // the Julian day number minus 1; 0 = no date
  int32_t Month = 0;      // 1-12
  int32_t Day = 0;        // 1-31
  int32_t Year = 0;       // full year, negative before Christ; kInvalidYear = invalid
  int32_t Weekday = 0;    // 1 Sunday .. 7 Saturday

  static CalendarDate Today();
  // A year of 0-100 is first placed in the century nearest to the current year.
  void Set(int month, int day, int year);
  void SetDayNumber(int32_t day_number);
  // An empty date stays empty.
  void AddDays(int days);
  // Month, weekday, day or year out of range (the day checked against the month's length).
  bool IsEmpty() const;
  // 1-4, or kInvalidYear for an empty date.
  int Quarter() const;
};

// An empty date sorts before every valid date; otherwise by day number.
int CompareDates(const CalendarDate& a, const CalendarDate& b);

struct TimeOfDay {
  int32_t Hour = -1;  // -1 in all three: no time
  int32_t Minute = -1;
  int32_t Second = -1;

  bool IsValid() const;
};

struct CalendarDateTime {
  CalendarDate Date;
  TimeOfDay Time;

  static CalendarDateTime Now();
  static CalendarDateTime FromDateTime(const DateTime& value);
  // Minutes carry into hours and days both ways; no time stays no time, and an empty date is not
  // moved by the carry.
  void AddMinutes(int minutes);
  void AddHours(int hours);
};

// By date, then by time; an invalid time equals 00:00:00 and sorts before any other valid time.
int CompareDateTimes(const CalendarDateTime& a, const CalendarDateTime& b);

bool IsLeapYear(int year);
// "January".."December" and "Sunday".."Saturday"; "" outside 1-12 and 1-7.
const char* MonthName(int month);
const char* WeekdayName(int weekday);
int DaysInMonth(int month, int year);
// A year of 0-100 placed among the previous, the current and the next century of current_year,
// whichever is nearest (ties go to the later century); other years are kept.
int ExpandTwoDigitYear(int year, int current_year);

// ---- The local clock: "now" and the time-zone offset come from here, so that a test can fix them.

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  // The local date and time.
  virtual DateTime Now() const = 0;
  // Minutes east of UTC, daylight saving included when it is in force.
  virtual int ZoneOffsetMinutes() const = 0;
};

// The platform's clock, installed once when the program starts (null: the C runtime's). Tests
// replace the clock through the seams (core/seams.h), not here.
void SetPlatformClock(const LocalClock* clock);
// The seams' clock, else the platform's.
const LocalClock& CurrentLocalClock();
int CurrentYear();
int LocalZoneOffset();
// "+hhmm" or "-hhmm" of the local offset plus extra_minutes.
String ZoneOffsetText(int extra_minutes = 0);

// ---- Formatting with a pattern (tokens d dd D DD m mm M MM w ww W WW y yy Y YY H HH h hh i ii
// s ss ap AP b; the date-only form knows the date tokens and Q). Other characters are copied.

struct DatePatternSettings {
  const char* Date = "m/d/y";
  const char* DateTime = "m/d/y h:ii:ssap";
  const char* Time = "h:ii:ssap";
};
// The process-wide default patterns, used when a pattern is null or empty.
DatePatternSettings& DatePatterns();

String FormatDateTime(const CalendarDateTime& value, const char* pattern = nullptr);
String FormatDate(const CalendarDate& date, const char* pattern = nullptr);
String FormatNow(const char* pattern = nullptr);

// ---- Parsing. Each reads from *cursor and moves it past what was read when it succeeds.

// Month names, weekday names (full or three letters), numbers with '/', '.' or '-'; day_first
// reads "15/6/07" as 15 June. On failure every field is 0 and the cursor stays.
bool ParseDate(const char** cursor, CalendarDate& date, bool day_first = false);
// "h:mm", "h:mm:ss", each with an optional a/am/a.m. or p/pm/p.m.; true when the time is valid.
bool ParseTime(const char** cursor, TimeOfDay& time);
// A date, a time, or a date and a time, optionally followed by a zone offset "+hhmm" that is
// converted into local time.
bool ParseDateTime(const char* text, CalendarDateTime& value, bool day_first = false);

}  // namespace qelu
