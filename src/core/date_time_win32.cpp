/*
 * Converts Win32 time structures into the program's DateTime record and back, and supplies a
 * LocalClock built on GetLocalTime and GetTimeZoneInformation. A static object here installs that
 * clock through SetPlatformClock while static objects are initialized, so CurrentLocalClock
 * returns it instead of the C runtime's clock.
 */
#include "core/date_time_win32.h"

namespace qelu {

DateTime DateTimeFromSystemTime(const SYSTEMTIME& time) {
  return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

DateTime DateTimeFromFileTime(const FILETIME& file_time) {
  FILETIME local;
  SYSTEMTIME system;
  if (!FileTimeToLocalFileTime(&file_time, &local) || !FileTimeToSystemTime(&local, &system)) {
    // A failure in either conversion gives DateTime(), which has Month 0 and Hour -1.
    return DateTime();
  }
  return DateTimeFromSystemTime(system);
}

bool LocalFileTimeFromDateTime(const DateTime& value, FILETIME* file_time) {
  SYSTEMTIME system = {};
  system.wYear = static_cast<WORD>(value.Year);
  system.wMonth = static_cast<WORD>(value.Month);
  system.wDay = static_cast<WORD>(value.Day);
  system.wHour = static_cast<WORD>(value.Hour);
  system.wMinute = static_cast<WORD>(value.Minute);
  system.wSecond = static_cast<WORD>(value.Second);
  return SystemTimeToFileTime(&system, file_time) != FALSE;
}

int ZoneOffsetFrom(const TIME_ZONE_INFORMATION& zone, DWORD zone_id) {
  LONG extra = zone_id == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias;
  // Bias is the number of minutes added to local time to reach UTC, so its negation is minutes
  // east: a bias of -60 with a standard bias of 0 gives 60.
  return -static_cast<int>(zone.Bias + extra);
}

DateTime Win32Clock::Now() const {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return DateTimeFromSystemTime(now);
}

int Win32Clock::ZoneOffsetMinutes() const {
  TIME_ZONE_INFORMATION zone = {};
  DWORD zone_id = GetTimeZoneInformation(&zone);
  return ZoneOffsetFrom(zone, zone_id);
}

namespace {

// The platform clock replaces the C runtime's before any code of the program asks for the time.
const Win32Clock kWin32Clock;
struct InstallWin32Clock {
  InstallWin32Clock() { SetPlatformClock(&kWin32Clock); }
} install_win32_clock;

}  // namespace

}  // namespace qelu
