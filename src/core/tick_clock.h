#pragma once
// Millisecond tick arithmetic shared by the clock helpers and the pacing of progress phases. The
// tick counter is 32 bits wide and wraps after about 49.7 days.
#include <cstdint>

namespace qelu {

// The distance between two tick counts read as the absolute value of their signed difference, so a
// start taken just before the counter wraps gives a small figure instead of one near 2^32.
constexpr uint32_t ElapsedTicks(uint32_t now, uint32_t start) {
  const uint32_t forward = now - start;
  return forward <= 0x7FFFFFFFu ? forward : 0u - forward;
}

}  // namespace qelu
