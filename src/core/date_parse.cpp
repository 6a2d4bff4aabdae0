// Reading dates and times from text such as "6/15/07", "2007-6-15", "Friday, June 15th, 2007",
// "15-Jun-2007", "3:04p", "12:30:15 a.m." and "6/15/07 14:00 +0100".
#include <cstring>

#include "core/date_time.h"
#include "core/string_chars.h"

namespace qelu {
namespace {

using chars::IsDigit;
using chars::IsLetter;
using chars::IsSpace;
using chars::Lower;

void SkipSpace(const char*& p) {
  while (IsSpace(*p)) ++p;
}

bool StartsWithIgnoreCase(const char* text, const char* prefix, int length) {
  for (int i = 0; i < length; ++i) {
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

// A name of the table, full or by its first three letters; its 1-based number, or 0.
int ReadName(const char*& p, const char* (*name_of)(int), int count) {
  for (int length : {0, 3}) {
    for (int i = 1; i <= count; ++i) {
      const char* name = name_of(i);
      int n = length ? length : static_cast<int>(std::strlen(name));
      if (StartsWithIgnoreCase(p, name, n)) {
        p += n;
        return i;
      }
    }
  }
  return 0;
}

// Optional sign and digits; false when there is no digit.
bool ReadNumber(const char*& p, int* value) {
  const char* start = p;
  *value = ParseInteger(&p, 0);
  return p != start;
}

bool IsSeparator(char c) { return c == '/' || c == '.' || c == '-'; }

// After a month name: the day, an optional ordinal suffix and ',' and the year. "March 2007" and
// a number followed by ':' (the hour of a time) leave the day at 1.
bool ReadAfterMonthName(const char*& p, int* day, int* year) {
  SkipSpace(p);
  int first;
  if (!ReadNumber(p, &first)) return false;
  for (const char* suffix : {"th", "st", "nd", "rd"}) {
    if (p[0] == suffix[0] && p[1] == suffix[1]) {
      p += 2;
      break;
    }
  }
  const char* after_first = p;
  if (*p == ',') ++p;
  SkipSpace(p);
  if (ReadNumber(p, year) && *year > 0 && *p != ':') {
    *day = first;
    return true;
  }
  p = after_first;
  *year = first;
  *day = 1;
  return true;
}

// Numbers: month/day/year, day/month/year when day_first, year/month/day (a first number above
// 1000 and a last below 32), month/year, or a day followed by a month name and the year.
bool ReadNumericDate(const char*& p, bool day_first, int* month, int* day, int* year) {
  int first;
  if (!ReadNumber(p, &first)) return false;
  bool separated = IsSeparator(*p);
  if (separated) ++p;
  if (IsLetter(*p)) {
    *month = ReadName(p, MonthName, 12);
    if (!*month) return false;
    *day = first;
    if (IsSeparator(*p)) {
      ++p;
    } else {
      SkipSpace(p);
    }
    return ReadNumber(p, year);
  }
  int second;
  if (!separated || !ReadNumber(p, &second)) return false;
  if (!IsSeparator(*p)) {
    *month = first;
    *year = second;
    *day = 1;
    return true;
  }
  ++p;
  int third;
  if (!ReadNumber(p, &third)) return false;
  if (first > 1000 && third < 32) {
    *year = first;
    *month = second;
    *day = third;
  } else {
    *month = day_first ? second : first;
    *day = day_first ? first : second;
    *year = third;
  }
  return true;
}

}  // namespace

bool ParseDate(const char** cursor, CalendarDate& date, bool day_first) {
  date = CalendarDate();
  const char* p = *cursor;
  SkipSpace(p);
  if (!*p) return false;
  if (IsLetter(*p) && ReadName(p, WeekdayName, 7)) {
    if (*p == ',') ++p;
    SkipSpace(p);
  }
  int month = 0, day = 0, year = 0;
  bool read;
  if (IsLetter(*p)) {
    month = ReadName(p, MonthName, 12);
    read = month && ReadAfterMonthName(p, &day, &year);
  } else {
    read = ReadNumericDate(p, day_first, &month, &day, &year);
  }
  if (read) date.Set(month, day, year);
  if (!read || date.IsEmpty()) {
    date = CalendarDate();
    return false;
  }
  *cursor = p;
  return true;
}

bool ParseTime(const char** cursor, TimeOfDay& time) {
  time = TimeOfDay();
  const char* p = *cursor;
  SkipSpace(p);
  if (!IsDigit(*p)) return false;
  int hour = ParseInteger(&p, 0);
  if (*p != ':') return false;
  ++p;
  int minute = ParseInteger(&p, 0);
  int second = 0;
  SkipSpace(p);
  if (*p == ':') {
    ++p;
    second = ParseInteger(&p, 0);
    SkipSpace(p);
  }
  char marker = Lower(*p);
  if (marker == 'a' || marker == 'p') {
    if (marker == 'p' && hour < 12) hour += 12;
    ++p;
    if (*p == '.') ++p;
    if (Lower(*p) == 'm') ++p;
    if (*p == '.') ++p;
  }
  time = {hour, minute, second};
  *cursor = p;
  return time.IsValid();
}

bool ParseDateTime(const char* text, CalendarDateTime& value, bool day_first) {
  value = CalendarDateTime();
  const char* p = text;
  if (ParseDate(&p, value.Date, day_first)) {
    if (*p == ',') ++p;
    // A date alone is a date without a time.
    const char* rest = p;
    SkipSpace(rest);
    if (!*rest) return true;
  } else {
    p = text;
  }
  if (!ParseTime(&p, value.Time)) {
    value = CalendarDateTime();
    return false;
  }
  SkipSpace(p);
  // "+0000" names UTC and is converted like any other zone; a sign without digits is no zone.
  int zone;
  if ((*p == '+' || *p == '-') && ReadNumber(p, &zone)) {
    value.AddMinutes(LocalZoneOffset() - (zone / 100 * 60 + zone % 100));
  }
  return true;
}

}  // namespace qelu
