/*
 * Value holds an integer, a real, a text or a date and time, tagged by Kind, and converts
 * whichever it holds to an int, a text or a bool, or tells whether it is empty. Every setter calls
 * Clear first, so fields of an earlier kind never linger, and Format falls back to none unless the
 * setter sets it. Format matters only for texts and dates and times; for the latter, it chooses
 * which halves ToText prints and which half decides emptiness.
 */
#include "core/registry_value.h"

#include <cmath>

namespace qelu {

void Value::Clear() {
  Kind = kValueNone;
  Format = kValueFormatNone;
  Integer = 0;
  Real = 0;
  Text.Clear();
  DateTime = CalendarDateTime();
}

void Value::SetInteger(int64_t value) {
  Clear();
  Kind = kValueInteger;
  Integer = value;
}

void Value::SetReal(double value) {
  Clear();
  Kind = kValueReal;
  Real = value;
}

void Value::SetText(const String& value) {
  Clear();
  Kind = kValueText;
  Format = kValueFormatText;
  Text = value;
}

void Value::SetText(const char* bytes, int length) {
  Clear();
  Kind = kValueText;
  Format = kValueFormatText;
  Text.Assign(bytes, length);
}

void Value::SetDateTime(const CalendarDateTime& value, int32_t value_format) {
  Clear();
  Kind = kValueDateTime;
  Format = value_format;
  DateTime = value;
}

namespace {

// The text forms of a date and time: "m/d/yy", "HH:ii:ss", or both; an empty half is left out.
String DateTimeText(const CalendarDateTime& value, int32_t format) {
  // A date counts as present unless it is empty; a time counts as present only when it is valid.
  const bool has_date = !value.Date.IsEmpty();
  const bool has_time = value.Time.IsValid();
  if (format == kValueFormatDate) return has_date ? FormatDate(value.Date, "m/d/yy") : String();
  if (format == kValueFormatTime) return has_time ? FormatDateTime(value, "HH:ii:ss") : String();
  // Any format other than date or time, kValueFormatDateTime included, prints whatever halves are
  // present.
  if (has_date && has_time) return FormatDateTime(value, "m/d/yy HH:ii:ss");
  if (has_date) return FormatDate(value.Date, "m/d/yy");
  return has_time ? FormatDateTime(value, "HH:ii:ss") : String();
}

bool DateTimeIsEmpty(const CalendarDateTime& value, int32_t format) {
  // Only a time format looks at the time; every other format decides on the date alone. A date and
  // time with only a time is therefore empty, yet it still prints its time.
  return format == kValueFormatTime ? !value.Time.IsValid() : value.Date.IsEmpty();
}

}  // namespace

int32_t Value::ToInt() const {
  switch (Kind) {
    case kValueInteger:
      // The cast through uint32_t keeps the low 32 bits: 0x100000005 gives 5, and 0xFFFFFFFF gives
      // -1.
      return static_cast<int32_t>(static_cast<uint32_t>(Integer));
    case kValueReal: {
      // Truncation toward zero, held inside the 32-bit range so that no real is out of bounds.
      if (std::isnan(Real)) return 0;
      // Example: -2.75 truncates to -2, and 1e30 is clamped to 2147483647 below.
      const double truncated = std::trunc(Real);
      if (truncated <= -2147483648.0) return -2147483647 - 1;
      if (truncated >= 2147483647.0) return 2147483647;
      return static_cast<int32_t>(truncated);
    }
    case kValueText: {
      const char* cursor = Text.c_str();
      // The tests expect the number to be read from the very first byte, so " 12" gives 0 and
      // "123abc" gives 123.
      return ParseInteger(&cursor, 0);
    }
    case kValueDateTime:
      // The time half plays no part here, even for kValueFormatTime.
      return DateTime.Date.DayNumber;
    default:
      return 0;
  }
}

String Value::ToText() const {
  switch (Kind) {
    case kValueInteger:
      return String::FromInteger(Integer);
    case kValueReal:
      // The tests expect 2.75 to print as "2.75" and 3.0 as "3".
      return String::FromReal(Real, -1);
    case kValueText:
      return Text;
    case kValueDateTime:
      return DateTimeText(DateTime, Format);
    default:
      return String();
  }
}

bool Value::ToBool() const {
  switch (Kind) {
    case kValueInteger:
      return Integer != 0;
    case kValueReal:
      return Real != 0;
    case kValueText:
      return Text.ToBool();
    case kValueDateTime:
      return !DateTimeIsEmpty(DateTime, Format);
    default:
      return false;
  }
}

bool Value::IsEmpty() const {
  switch (Kind) {
    case kValueInteger:
      return Integer == 0;
    case kValueReal:
      return Real == 0;
    case kValueText:
      // Length counts embedded NULs, so "a\0b" is not empty.
      return Text.Length() < 1;
    case kValueDateTime:
      return DateTimeIsEmpty(DateTime, Format);
    default:
      return true;
  }
}

}  // namespace qelu
