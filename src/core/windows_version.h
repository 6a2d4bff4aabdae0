#pragma once
// The running Windows version as GetVersionExA reports it, and what the installer makes of it: the
// version class that ExcludedSystems masks, the family and the display name.
#include <cstdint>

#include "core/string.h"

namespace qelu {

// The platform ids of GetVersionExA.
inline constexpr uint32_t kPlatformWin32s = 0;
inline constexpr uint32_t kPlatformWindows = 1;  // the 9x family
inline constexpr uint32_t kPlatformNt = 2;

// The version classes, one bit each.
inline constexpr uint32_t kOsOther = 1;
inline constexpr uint32_t kOsWin32s = 2;
inline constexpr uint32_t kOsWindows95 = 4;
inline constexpr uint32_t kOsWindows98 = 8;
inline constexpr uint32_t kOsWindowsMe = 16;
inline constexpr uint32_t kOsNt3 = 32;
inline constexpr uint32_t kOsNt4 = 64;
inline constexpr uint32_t kOsWindows2000 = 128;
inline constexpr uint32_t kOsWindowsXp = 256;
inline constexpr uint32_t kOsWindows2003 = 512;
inline constexpr uint32_t kOsNt6 = 1024;

struct WindowsVersion {
  uint32_t PlatformId = 0;
  uint32_t Major = 0;
  uint32_t Minor = 0;
  String ServicePack;  // szCSDVersion
};

uint32_t OsClassOf(const WindowsVersion& version);
bool IsWindows95Or98(const WindowsVersion& version);
// "Windows " and the system's name, then the service-pack text after one blank; no trailing
// whitespace.
String WindowsNameOf(const WindowsVersion& version);

}  // namespace qelu
