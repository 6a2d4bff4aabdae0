/*
 * Checks that the test build runs with at least 32-bit pointers.
 */
#include <gtest/gtest.h>

TEST(Build, HostToolchainWorks) { EXPECT_EQ(sizeof(void*) >= 4, true); }
