/*
 * Defines the containers' fatal ends and the linear congruential generator behind random choice.
 */
#include "core/containers.h"

namespace qelu {

void IndexOutOfBounds(const char* type_name, int index, int count) {
  FatalWithFormat("Vector<%s>[%d]\nmax_index = %d", type_name, index, count - 1);
}

void PopOfEmptyStack(const char* type_name) { FatalWithFormat("Stack<%s>::pop", type_name); }

int RandomChoice::Step() {
  // State advances mod 2^32; bits 16 to 30 form each 15-bit result.
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int>((state_ >> 16) & 0x7FFF);
}

int RandomChoice::Next31() {
  uint32_t r1 = Step();
  uint32_t r2 = Step();
  uint32_t r3 = Step();
  // r1 keeps only its low bit after the shift by 30 and the mask.
  return static_cast<int>(((r1 << 30) | (r2 << 15) | r3) & 0x7FFFFFFF);
}

int RandomChoice::IndexBelow(int n) { return n < 2 ? 0 : Next31() % n; }

int RandomIndexBelow(int n) {
  static RandomChoice generator;
  return generator.IndexBelow(n);
}

uint32_t HashKey(const String& key) { return key.Hash(); }

}  // namespace qelu
