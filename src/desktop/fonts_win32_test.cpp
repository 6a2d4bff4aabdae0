/*
 * Works against the real registry. It checks that the font list key follows the system family, and
 * that a face name registered twice, read back and removed behaves as one entry.
 */
#include "desktop/fonts_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "core/registry_win32.h"
#include "core/windows_version_win32.h"

namespace qelu {
namespace {

constexpr const char* kFace = "QELU Test Face (TrueType)";

String FontListValue() {
  String key_and_name(FontListKeyPath());
  key_and_name.AppendFormat("\\%s", kFace);
  return RegistryKey::ReadByPath(HKEY_LOCAL_MACHINE, key_and_name, "<none>", 0);
}

// Runs as both families: the win98 suite includes this test.
TEST(FontsOnThisSystem, FontListKeyFollowsFamilyAndNamesRoundTrip) {
  EXPECT_STREQ(FontListKeyPath(), IsNtFamily()
                                      ? "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
                                      : "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts");
  ASSERT_TRUE(RegisterFontName(kFace, "qelutest.ttf"));
  // Registering the same face again overwrites the value instead of failing.
  ASSERT_TRUE(RegisterFontName(kFace, "qelutest.ttf"));
  EXPECT_STREQ(FontListValue().c_str(), "qelutest.ttf");
  EXPECT_TRUE(UnregisterFontName(kFace));
  EXPECT_STREQ(FontListValue().c_str(), "<none>");
  // The second removal finds no value and so reports false.
  EXPECT_FALSE(UnregisterFontName(kFace));
}

}  // namespace
}  // namespace qelu
