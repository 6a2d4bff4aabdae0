#include "tools/pack/compress/large_array.h"

#include <malloc.h>

#include <new>

namespace qelu::pack {

// Large pages on Windows need a privilege that authors' accounts lack, so these arrays take
// ordinary memory; the C runtime has no aligned_alloc, and its aligned allocation needs its own
// free, so every array, small or large, comes from it.
void* AllocateLarge(size_t bytes) {
  void* memory = _aligned_malloc(bytes == 0 ? 1 : bytes, 64);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

void LargeArrayFree::operator()(void* memory) const { _aligned_free(memory); }

}  // namespace qelu::pack
