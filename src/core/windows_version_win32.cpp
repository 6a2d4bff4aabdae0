/*
 * Fills a WindowsVersion from GetVersionExA at every call and hands it to the pure functions of
 * windows_version.h to classify and name; nothing is cached.
 */
#include "core/windows_version_win32.h"

#include <windows.h>

namespace qelu {

WindowsVersion RunningWindowsVersion() {
  OSVERSIONINFOA info{};
  // The size written below is this fixed structure size, the form without the extended fields.
  static_assert(sizeof(info) == 148);
  info.dwOSVersionInfoSize = sizeof(info);
  WindowsVersion version;
  // On failure the version stays all zero, and platform 0 is what OsClassOf reads as Win32s.
  if (!GetVersionExA(&info)) return version;
  version.PlatformId = info.dwPlatformId;
  version.Major = info.dwMajorVersion;
  version.Minor = info.dwMinorVersion;
  // Bounded by the array size, so text without a terminator cannot run past the array.
  version.ServicePack.AssignBounded(info.szCSDVersion, sizeof(info.szCSDVersion));
  return version;
}

uint32_t OsClass() { return OsClassOf(RunningWindowsVersion()); }
bool IsNtFamily() { return RunningWindowsVersion().PlatformId == kPlatformNt; }
bool IsWindows95Or98() { return IsWindows95Or98(RunningWindowsVersion()); }
String WindowsName() { return WindowsNameOf(RunningWindowsVersion()); }

}  // namespace qelu
