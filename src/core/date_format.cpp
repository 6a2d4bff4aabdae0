// The date-pattern language: each token letter, written once or twice, stands for a field; the
// longest token wins and every other character is copied.
#include <algorithm>
#include <cstring>

#include "core/date_time.h"
#include "core/number_words.h"

namespace qelu {
namespace {

// kDateOnly copies time letters literally and gives Q its quarter meaning; kDateAndTime copies Q
// literally instead.
enum class Tokens { kDateAndTime, kDateOnly };

// These are the letters that have a doubled form; the c test is needed because strchr finds the
// terminator when c is the null character.
bool HasDoubledForm(char c) { return c && std::strchr("dDmMwWyYHhis", c) != nullptr; }
bool IsTimeToken(char c) { return c && std::strchr("HhisaAb", c) != nullptr; }

void AppendNumber(String& out, int value, bool two_digits) {
  if (two_digits) {
    out.AppendFormat("%02d", value);
  } else {
    out.AppendFormat("%d", value);
  }
}

// The short form is the first three letters, so June gives Jun; names shorter than three letters
// are kept whole.
void AppendName(String& out, const char* name, bool full) {
  int length = static_cast<int>(std::strlen(name));
  out.Append(name, full ? length : std::min(length, 3));
}

// Maps 0 to 12 and 13..23 to 1..11, leaving 1..12 as they are.
int TwelveHour(int hour) {
  if (hour == 0) return 12;
  return hour > 12 ? hour - 12 : hour;
}

String Format(const CalendarDateTime& value, const char* pattern, Tokens tokens) {
  const CalendarDate& date = value.Date;
  const TimeOfDay& time = value.Time;
  String out;
  for (const char* p = pattern; *p;) {
    char c = *p;
    if (tokens == Tokens::kDateOnly && IsTimeToken(c)) {
      out += c;
      ++p;
      continue;
    }
    // Only one pair is consumed per token, so yyy reads yy and then y, printing 200707.
    bool doubled = HasDoubledForm(c) && p[1] == c;
    int used = doubled ? 2 : 1;
    switch (c) {
      case 'd':
        AppendNumber(out, date.Day, doubled);
        break;
      case 'D':
        out += doubled ? OrdinalWords(date.Day) : String::OrdinalText(date.Day);
        break;
      case 'm':
        AppendNumber(out, date.Month, doubled);
        break;
      case 'M':
        AppendName(out, MonthName(date.Month), doubled);
        break;
      case 'w':
        AppendNumber(out, date.Weekday, doubled);
        break;
      case 'W':
        AppendName(out, WeekdayName(date.Weekday), doubled);
        break;
      case 'y':
        if (doubled) {
          out.AppendFormat("%04d", date.Year);
        } else {
          out.AppendFormat("%02d", date.Year % 100);
        }
        break;
      case 'Y':
        if (doubled) {
          out += NumberToWords(date.Year, kWordsYear);
        } else {
          // A single Y speaks the last two digits and puts Oh in front of 0..9, so 2007 gives Oh
          // Seven.
          if (date.Year % 100 < 10) out += "Oh ";
          out += NumberToWords(date.Year % 100, kWordsPlain);
        }
        break;
      case 'Q':
        if (tokens == Tokens::kDateOnly) {
          out.AppendFormat("Q%d", date.Quarter());
        } else {
          out += c;
        }
        break;
      case 'H':
        AppendNumber(out, time.Hour, doubled);
        break;
      case 'h':
        AppendNumber(out, TwelveHour(time.Hour), doubled);
        break;
      case 'i':
        AppendNumber(out, time.Minute, doubled);
        break;
      case 's':
        AppendNumber(out, time.Second, doubled);
        break;
      case 'a':
      case 'A':
        // An a or A followed by p or P forms the meridiem token and consumes both characters;
        // otherwise the letter is copied as it stands.
        if (p[1] == 'p' || p[1] == 'P') {
          bool morning = time.Hour < 12;
          if (c == 'a') {
            out += morning ? 'a' : 'p';
          } else {
            out += morning ? "a.m." : "p.m.";
          }
          used = 2;
        } else {
          out += c;
        }
        break;
      case 'b':
        out += ZoneOffsetText();
        break;
      default:
        out += c;
        break;
    }
    p += used;
  }
  return out;
}

// A null or empty pattern falls back to the configured default.
const char* PatternOr(const char* pattern, const char* fallback) {
  return pattern && *pattern ? pattern : fallback;
}

}  // namespace

// One function-local static holds the default patterns, so changing them affects every later call
// that passes no pattern.
DatePatternSettings& DatePatterns() {
  static DatePatternSettings settings;
  return settings;
}

String FormatDateTime(const CalendarDateTime& value, const char* pattern) {
  return Format(value, PatternOr(pattern, DatePatterns().DateTime), Tokens::kDateAndTime);
}

String FormatDate(const CalendarDate& date, const char* pattern) {
  CalendarDateTime value;
  value.Date = date;
  // Only the date is set and the time stays default, but kDateOnly copies time letters literally
  // anyway.
  return Format(value, PatternOr(pattern, DatePatterns().Date), Tokens::kDateOnly);
}

String FormatNow(const char* pattern) { return FormatDateTime(CalendarDateTime::Now(), pattern); }

}  // namespace qelu
