/*
 * One table drives OsClassOf, IsWindows95Or98 and WindowsNameOf together, covering each platform's
 * boundaries and the spacing of service-pack text.
 */
#include "core/windows_version.h"

#include <gtest/gtest.h>

namespace qelu {
namespace {

// One row holds the version fields as GetVersionExA would give them, then the class, the 95/98
// answer and the display name expected of them.
struct VersionCase {
  uint32_t Platform, Major, Minor;
  const char* ServicePack;
  uint32_t Class;
  bool Is95Or98;
  const char* Name;
};

TEST(WindowsVersion, ClassAndName) {
  // Rows probe the edges: minors 9/10 and 89/90 on the 9x platform, and NT 5.3 and 10.0 beyond the
  // named systems. Platform 3 has no name at all. Some service-pack texts carry a leading blank, a
  // TAB or a trailing CR LF that the name must not keep.
  const VersionCase cases[] = {
      {0, 3, 11, "", kOsWin32s, false, "Windows 3.11"},
      {1, 4, 0, " B", kOsWindows95, true, "Windows 95 B"},
      {1, 4, 3, "", kOsWindows95, false, "Windows 95"},
      {1, 4, 9, "", kOsWindows95, false, "Windows 95"},
      {1, 4, 10, " A ", kOsWindows98, true, "Windows 98 A"},
      {1, 4, 89, "", kOsWindows98, false, "Windows 98"},
      {1, 4, 90, "\t", kOsWindowsMe, false, "Windows ME"},
      {1, 5, 0, "", kOsOther, false, "Windows 9x 5.0"},
      {2, 3, 51, "Service Pack 5", kOsNt3, false, "Windows NT 3.51 Service Pack 5"},
      {2, 0, 0, "", kOsNt3, false, "Windows NT 0.0"},
      {2, 4, 0, "Service Pack 6a\r\n", kOsNt4, false, "Windows NT 4.0 Service Pack 6a"},
      {2, 5, 0, "Service Pack 4", kOsWindows2000, false, "Windows 2000 Service Pack 4"},
      {2, 5, 1, "Service Pack 3", kOsWindowsXp, false, "Windows XP Service Pack 3"},
      {2, 5, 2, "", kOsWindows2003, false, "Windows 2003"},
      {2, 5, 3, "", kOsOther, false, "Windows NT 5.3"},
      {2, 6, 1, "Service Pack 1", kOsNt6, false, "Windows Vista Service Pack 1"},
      {2, 6, 3, "", kOsNt6, false, "Windows Vista"},
      {2, 10, 0, "", kOsOther, false, "Windows NT 10.0"},
      {3, 1, 0, "", kOsOther, false, "Windows"},
  };
  for (const VersionCase& c : cases) {
    WindowsVersion v;
    v.PlatformId = c.Platform;
    v.Major = c.Major;
    v.Minor = c.Minor;
    v.ServicePack = c.ServicePack;
    EXPECT_EQ(OsClassOf(v), c.Class) << c.Name;
    EXPECT_EQ(IsWindows95Or98(v), c.Is95Or98) << c.Name;
    // The failure message prints the numbers, since a wrong name cannot identify the row by
    // itself.
    EXPECT_EQ(WindowsNameOf(v), c.Name) << c.Platform << " " << c.Major << "." << c.Minor;
  }
}

}  // namespace
}  // namespace qelu
