#include "core/tick_clock.h"

#include <gtest/gtest.h>

namespace qelu {
namespace {

TEST(TickClock, ElapsedTicksIsSmallAcrossTheWrap) {
  struct Case {
    uint32_t Now, Start, Elapsed;
  } cases[] = {
      {1500, 1000, 500},
      {1000, 1000, 0},
      {0x10, 0xFFFFFFF0u, 0x20},      // started just before the wrap
      {0xFFFFFFF0u, 0x10, 0x20},      // a start "after" now reads as a small distance too
      {0x80000000u, 0, 0x80000000u},  // the one distance whose sign cannot be told
      {0x7FFFFFFFu, 0, 0x7FFFFFFFu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ElapsedTicks(c.Now, c.Start), c.Elapsed) << c.Now << " - " << c.Start;
  }
}

}  // namespace
}  // namespace qelu
