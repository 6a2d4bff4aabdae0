/*
 * Checks that the Win32 API answers, giving the executable's module handle.
 */
#include <gtest/gtest.h>
#include <windows.h>

TEST(Build, RunsUnderWindows) { EXPECT_NE(GetModuleHandleA(nullptr), nullptr); }
