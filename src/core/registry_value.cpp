#include "core/registry_value.h"

#include <cmath>

namespace qelu {

void Value::Clear() {
  kind = kValueNone;
  format = kValueFormatNone;
  integer = 0;
  real = 0;
  text.Clear();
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
    default:
      return true;
  }
}

}  // namespace qelu
