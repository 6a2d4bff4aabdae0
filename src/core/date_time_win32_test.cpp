/*
 * Tests of the Win32 date helpers. ZoneOffsetFrom must turn a zone record and its id into minutes
 * east of UTC. The installed clock must agree with the system's year and offset. A local DateTime
 * must round-trip through file times. A Stack of HKEY values must name its type in the fatal text
 * of an empty pop.
 */
#include "core/date_time_win32.h"

#include <gtest/gtest.h>

#include "core/containers.h"

namespace qelu {
namespace {

TEST(DateTimeWin32, ZoneOffsetUsesTheBiasInForce) {
  TIME_ZONE_INFORMATION zone = {};
  zone.Bias = -60;  // one hour east of UTC
  zone.StandardBias = 0;
  zone.DaylightBias = -60;
  // The offset is minus the bias plus the bias in force. Standard gives -(-60 + 0) = 60, and an
  // unknown id is treated the same way.
  EXPECT_EQ(ZoneOffsetFrom(zone, TIME_ZONE_ID_STANDARD), 60);
  EXPECT_EQ(ZoneOffsetFrom(zone, TIME_ZONE_ID_UNKNOWN), 60);
  // Daylight time adds DaylightBias: -(-60 + -60) = 120 minutes east.
  EXPECT_EQ(ZoneOffsetFrom(zone, TIME_ZONE_ID_DAYLIGHT), 120);
  zone.Bias = 300;
  // A positive bias lies west of UTC, so 300 gives -300.
  EXPECT_EQ(ZoneOffsetFrom(zone, TIME_ZONE_ID_STANDARD), -300);
}

TEST(DateTimeWin32, TheWin32ClockIsInstalled) {
  // The core has no type information (it is built without RTTI): a polymorphic object's first word
  // points at its class's virtual table, which tells the class as well.
  const Win32Clock win32_clock;
  EXPECT_EQ(*reinterpret_cast<void* const*>(&CurrentLocalClock()),
            *reinterpret_cast<const void* const*>(&win32_clock));
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_EQ(CurrentYear(), now.wYear);
  TIME_ZONE_INFORMATION zone;
  DWORD id = GetTimeZoneInformation(&zone);
  EXPECT_EQ(LocalZoneOffset(), ZoneOffsetFrom(zone, id));
}

TEST(DateTimeWin32, FileTimesRoundTripThroughLocalTime) {
  const DateTime value = {2007, 6, 5, 14, 3, 9};
  FILETIME local, utc;
  ASSERT_TRUE(LocalFileTimeFromDateTime(value, &local));
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  DateTime back = DateTimeFromFileTime(utc);
  EXPECT_EQ(CompareDateTimes(back, value), 0);
  EXPECT_EQ(back.Hour, 14);

  FILETIME unused;
  // A default DateTime and a negative hour are both refused, so nothing is written to the output.
  EXPECT_FALSE(LocalFileTimeFromDateTime(DateTime(), &unused));
  EXPECT_FALSE(LocalFileTimeFromDateTime(DateTime{2007, 6, 5, -1, 0, 0}, &unused));
  FILETIME out_of_range = {0xFFFFFFFF, 0xFFFFFFFF};
  // A FILETIME with every bit set cannot be converted, and the result shows this with a zero
  // month.
  EXPECT_EQ(DateTimeFromFileTime(out_of_range).Month, 0);
}

TEST(ContainersWin32, RegistryKeyStacksNameTheirType) {
  EXPECT_STREQ(TypeName<HKEY>(), "HKEY");
  Stack<HKEY> keys;
  keys.Push(HKEY_CURRENT_USER);
  EXPECT_EQ(keys.Pop(), HKEY_CURRENT_USER);
  // Popping the now empty stack ends the process with code 1, and the text names the stack's
  // element type.
  EXPECT_EXIT(keys.Pop(), testing::ExitedWithCode(1), "Stack<HKEY>::pop");
}

}  // namespace
}  // namespace qelu
