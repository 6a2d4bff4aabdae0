/*
 * Compares RunningWindowsVersion with a direct GetVersionExA call. It then checks the class, the
 * family, the 95/98 answer and the name against the only two configurations the test knows: NT 6
 * and 9x 4.10.
 */
#include "core/windows_version_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

namespace qelu {
namespace {

// The suite runs with Wine's default version, and this test again with the 9x family
// (scripts/win98-tests.sh); each configuration has its known answers.
TEST(WindowsVersionOnThisSystem, TheRunningSystemAsItsVersionReportsIt) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  const WindowsVersion version = RunningWindowsVersion();
  EXPECT_EQ(version.PlatformId, info.dwPlatformId);
  EXPECT_EQ(version.Major, info.dwMajorVersion);
  EXPECT_EQ(version.Minor, info.dwMinorVersion);
  EXPECT_STREQ(version.ServicePack.c_str(), info.szCSDVersion);

  // The expected name is built independently: the trimmed service-pack text after one blank, or
  // nothing when it is empty.
  String service_pack = info.szCSDVersion;
  service_pack.Trim();
  const char* name = nullptr;
  if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    std::printf("[ NOTE     ] version queries of the NT family\n");
    // ASSERT stops the test on an unknown major, so the expectations below run only where they
    // hold.
    ASSERT_EQ(info.dwMajorVersion, 6u) << "a configuration these tests do not know";
    EXPECT_EQ(OsClass(), kOsNt6);
    EXPECT_TRUE(IsNtFamily());
    EXPECT_FALSE(IsWindows95Or98());
    // WindowsNameOf names every NT 6 minor Vista.
    name = "Windows Vista";
  } else {
    std::printf("[ NOTE     ] version queries of the 9x family\n");
    ASSERT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS));
    ASSERT_EQ(info.dwMajorVersion, 4u);
    // Minor 10 is the only 9x minor expected here; it makes both OsClass and the 95/98 test agree
    // on 98.
    ASSERT_EQ(info.dwMinorVersion, 10u) << "a configuration these tests do not know";
    EXPECT_EQ(OsClass(), kOsWindows98);
    EXPECT_FALSE(IsNtFamily());
    EXPECT_TRUE(IsWindows95Or98());
    name = "Windows 98";
  }
  String expected = name;
  if (!service_pack.IsEmpty()) {
    expected += ' ';
    expected += service_pack;
  }
  EXPECT_EQ(WindowsName(), expected);
}

}  // namespace
}  // namespace qelu
