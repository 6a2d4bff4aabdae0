#pragma once
// The Win32 side of dates: local time, the time-zone offset, and file-time conversions.
#include <windows.h>

#include "core/date_time.h"

namespace qelu {

// Fields of a SYSTEMTIME; the day of the week and the milliseconds are not kept.
DateTime DateTimeFromSystemTime(const SYSTEMTIME& time);
// A file time (UTC) as local time: FileTimeToLocalFileTime, then FileTimeToSystemTime. A time that
// cannot be converted gives a record without date and time.
DateTime DateTimeFromFileTime(const FILETIME& file_time);
// The record as a local file time (SystemTimeToFileTime); false when it lacks a date or a time
// or a field is out of range.
bool LocalFileTimeFromDateTime(const DateTime& value, FILETIME* file_time);
// Minutes east of UTC for a GetTimeZoneInformation result: the daylight bias applies only while
// daylight saving is in force.
int ZoneOffsetFrom(const TIME_ZONE_INFORMATION& zone, DWORD zone_id);

// GetLocalTime and GetTimeZoneInformation; installed as the local clock before the entry point.
class Win32Clock : public LocalClock {
 public:
  DateTime Now() const override;
  int ZoneOffsetMinutes() const override;
};

}  // namespace qelu
