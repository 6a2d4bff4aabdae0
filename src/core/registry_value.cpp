#include "core/registry_value.h"

#include <cmath>

namespace qelu {

void Value::Clear() {
  kind = kValueNone;
  format = kValueFormatNone;
  integer = 0;
  real = 0;
  text.Clear();
  date_time = CalendarDateTime();
}

void Value::SetInteger(int64_t value) {
  Clear();
  kind = kValueInteger;
  integer = value;
}

void Value::SetReal(double value) {
  Clear();
  kind = kValueReal;
  real = value;
}

void Value::SetText(const String& value) {
  Clear();
  kind = kValueText;
  format = kValueFormatText;
  text = value;
}

void Value::SetText(const char* bytes, int length) {
  Clear();
  kind = kValueText;
  format = kValueFormatText;
  text.Assign(bytes, length);
}

void Value::SetDateTime(const CalendarDateTime& value, int32_t value_format) {
  Clear();
  kind = kValueDateTime;
  format = value_format;
  date_time = value;
}

namespace {

// The text forms of a date and time: "m/d/yy", "HH:ii:ss", or both; an empty half is left out.
String DateTimeText(const CalendarDateTime& value, int32_t format) {
  const bool has_date = !value.date.IsEmpty();
  const bool has_time = value.time.IsValid();
  if (format == kValueFormatDate) return has_date ? FormatDate(value.date, "m/d/yy") : String();
  if (format == kValueFormatTime) return has_time ? FormatDateTime(value, "HH:ii:ss") : String();
  if (has_date && has_time) return FormatDateTime(value, "m/d/yy HH:ii:ss");
  if (has_date) return FormatDate(value.date, "m/d/yy");
  return has_time ? FormatDateTime(value, "HH:ii:ss") : String();
}

bool DateTimeIsEmpty(const CalendarDateTime& value, int32_t format) {
  return format == kValueFormatTime ? !value.time.IsValid() : value.date.IsEmpty();
}

}  // namespace

int32_t Value::ToInt() const {
  switch (kind) {
    case kValueInteger:
      return static_cast<int32_t>(static_cast<uint32_t>(integer));
    case kValueReal: {
      // Truncation toward zero, held inside the 32-bit range so that no real is out of bounds.
      if (std::isnan(real)) return 0;
      const double truncated = std::trunc(real);
      if (truncated <= -2147483648.0) return -2147483647 - 1;
      if (truncated >= 2147483647.0) return 2147483647;
      return static_cast<int32_t>(truncated);
    }
    case kValueText: {
      const char* cursor = text.c_str();
      return ParseInteger(&cursor, 0);
    }
    case kValueDateTime:
      return date_time.date.day_number;
    default:
      return 0;
  }
}

String Value::ToText() const {
  switch (kind) {
    case kValueInteger:
      return String::FromInteger(integer);
    case kValueReal:
      return String::FromReal(real, -1);
    case kValueText:
      return text;
    case kValueDateTime:
      return DateTimeText(date_time, format);
    default:
      return String();
  }
}

bool Value::ToBool() const {
  switch (kind) {
    case kValueInteger:
      return integer != 0;
    case kValueReal:
      return real != 0;
    case kValueText:
      return text.ToBool();
    case kValueDateTime:
      return !DateTimeIsEmpty(date_time, format);
    default:
      return false;
  }
}

bool Value::IsEmpty() const {
  switch (kind) {
    case kValueInteger:
      return integer == 0;
    case kValueReal:
      return real == 0;
    case kValueText:
      return text.Length() < 1;
    case kValueDateTime:
      return DateTimeIsEmpty(date_time, format);
    default:
      return true;
  }
}

}  // namespace qelu
