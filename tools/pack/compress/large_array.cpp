#include "tools/pack/compress/large_array.h"

#include <cstdlib>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace qelu::pack {

void* AllocateLarge(size_t bytes) {
  constexpr size_t kLargePage = size_t{2} << 20;
  if (bytes < kLargePage) {
    void* memory = std::malloc(bytes == 0 ? 1 : bytes);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
  }
  const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* memory = std::aligned_alloc(kLargePage, rounded);
  if (memory == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Advice only: where it is refused, small pages hold the array as well, only more slowly.
  madvise(memory, rounded, MADV_HUGEPAGE);
#endif
  return memory;
}

void LargeArrayFree::operator()(void* memory) const { std::free(memory); }

}  // namespace qelu::pack
