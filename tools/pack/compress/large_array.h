#pragma once
// Arrays of tens of MB that are read at random places (the match finder's tree and hash heads):
// with 4 KiB pages nearly every read also misses the processor's cache of page addresses. Where
// the system offers 2 MiB pages, these arrays ask for them.
#include <cstddef>
#include <memory>

namespace qelu::pack {

struct LargeArrayFree {
  void operator()(void* memory) const;
};

template <typename T>
using LargeArray = std::unique_ptr<T[], LargeArrayFree>;

// bytes of uninitialised memory for LargeArrayFree; throws std::bad_alloc.
void* AllocateLarge(size_t bytes);

// count uninitialised elements.
template <typename T>
LargeArray<T> MakeLargeArray(size_t count) {
  return LargeArray<T>(static_cast<T*>(AllocateLarge(count * sizeof(T))));
}

}  // namespace qelu::pack
