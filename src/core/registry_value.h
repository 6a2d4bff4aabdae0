#pragma once
// The variant that registry values are read into and written from, and the flag word of the
// registry operations. Portable: the conversions need no registry.
#include <cstdint>

#include "core/date_time.h"
#include "core/string.h"

namespace qelu {

// Flag word passed through the registry operations.
enum RegistryFlags : unsigned {
  RegRequired = 0x2,        // reading: a missing value ends the process
  RegDeleteIfEmpty = 0x8,   // writing: an empty text, zero or empty block deletes the value
  RegShowErrors = 0x10,     // a failed open, create or delete shows the "Registry Error" box
  RegOnlyIfEmpty = 0x20,    // deleting a key: only one without subkeys and values
  RegOpenOnly = 0x40,       // opening: never create
  RegBinary = 0x80,         // writing text or bytes: REG_BINARY
  RegExpandString = 0x100,  // writing text: REG_EXPAND_SZ instead of REG_SZ
};

enum ValueKind : int32_t {
  kValueNone = 0,
  kValueInteger = 1,
  kValueReal = 2,
  kValueText = 3,
  kValueDateTime = 4,
};

// How a text or a date and time is meant to be shown.
enum ValueFormat : int32_t {
  kValueFormatNone = 0,
  kValueFormatText = 12,
  kValueFormatDate = 13,      // "m/d/yy"
  kValueFormatDateTime = 14,  // "m/d/yy HH:ii:ss", either half alone when the other is empty
  kValueFormatTime = 15,      // "HH:ii:ss"
};

struct Value {
  int32_t Kind = kValueNone;
  int32_t Format = kValueFormatNone;
  int64_t Integer = 0;
  double Real = 0;
  String Text;
  CalendarDateTime DateTime;

  void Clear();
  void SetInteger(int64_t value);
  void SetReal(double value);
  void SetText(const String& value);
  void SetText(const char* bytes, int length);
  // format: kValueFormatDate, kValueFormatDateTime or kValueFormatTime.
  void SetDateTime(const CalendarDateTime& value, int32_t value_format);

  // Integer: the low 32 bits; real: truncated; text: a decimal integer read from its start; date
  // and time: the day number.
  int32_t ToInt() const;
  String ToText() const;
  bool ToBool() const;
  bool IsEmpty() const;
};

}  // namespace qelu
