/*
 * Turns the platform id, major and minor numbers and service-pack text of a Windows version into a
 * class bit, a 95/98 test and a display name, without any system call.
 */
#include "core/windows_version.h"

namespace qelu {

uint32_t OsClassOf(const WindowsVersion& v) {
  switch (v.PlatformId) {
    case kPlatformWin32s:
      return kOsWin32s;
    case kPlatformWindows:
      if (v.Major != 4) return kOsOther;
      if (v.Minor < 10) return kOsWindows95;
      // On the 9x platform with major 4, minors 0–9 are 95, 10–89 are 98, and 90 and above are ME;
      // for example, 4.90 gives kOsWindowsMe.
      return v.Minor < 90 ? kOsWindows98 : kOsWindowsMe;
    case kPlatformNt:
      // Any NT major of 3 or less, 0 included, counts as NT 3.
      if (v.Major <= 3) return kOsNt3;
      if (v.Major == 4) return kOsNt4;
      if (v.Major == 5) {
        if (v.Minor == 0) return kOsWindows2000;
        if (v.Minor == 1) return kOsWindowsXp;
        if (v.Minor == 2) return kOsWindows2003;
        return kOsOther;
      }
      // Every NT 6 minor shares kOsNt6; majors above 6 fall to kOsOther.
      return v.Major == 6 ? kOsNt6 : kOsOther;
    default:
      return kOsOther;
  }
}

bool IsWindows95Or98(const WindowsVersion& v) {
  // Unlike OsClassOf, only the exact minors 0 and 10 qualify, so 4.3 is class 95 but false here.
  return v.PlatformId == kPlatformWindows && v.Major == 4 && (v.Minor == 0 || v.Minor == 10);
}

String WindowsNameOf(const WindowsVersion& v) {
  String name = "Windows ";
  const int major = static_cast<int>(v.Major);
  const int minor = static_cast<int>(v.Minor);
  if (v.PlatformId == kPlatformWin32s) {
    name.AppendFormat("%d.%d", major, minor);
  } else if (v.PlatformId == kPlatformWindows) {
    if (v.Major != 4) {
      name.AppendFormat("9x %d.%d", major, minor);
    } else {
      // Uses the same minor ranges as OsClassOf; a 9x major other than 4 shows its numbers after
      // "9x" instead.
      name += v.Minor <= 9 ? "95" : v.Minor >= 90 ? "ME" : "98";
    }
  } else if (v.PlatformId == kPlatformNt) {
    if (v.Major == 5 && v.Minor <= 2) {
      name += v.Minor == 0 ? "2000" : v.Minor == 1 ? "XP" : "2003";
    } else if (v.Major == 6) {
      name += "Vista";
    } else {
      name.AppendFormat("NT %d.%d", major, minor);
    }
  }
  // A service pack that already starts with a blank gets no second one. An empty one leaves a
  // trailing blank, which the trim removes along with any CR, LF or TAB at the end. An unknown
  // platform thus ends as just "Windows".
  if (!v.ServicePack.FirstIs(' ')) name += ' ';
  name += v.ServicePack;
  name.TrimRightSet(" \t\r\n");
  return name;
}

}  // namespace qelu
