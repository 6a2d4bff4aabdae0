// Turns every failed heap allocation of the stub into the out-of-memory end.
//
// Two handlers are needed with this C runtime: msvcrt's malloc, realloc and calloc call msvcrt's
// own new handler (set with _set_new_handler, and only in new mode 1), which is handed the size
// asked for; operator new calls std::new_handler, which is told nothing, so operator new is
// replaced here by one that remembers the size before it asks the handler. Neither msvcrt export
// has an entry in the import library, so both are looked up.
#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "core/fatal.h"

namespace qelu {
namespace {

using CrtNewHandler = int(__cdecl*)(size_t);
using SetCrtNewHandler = CrtNewHandler(__cdecl*)(CrtNewHandler);
using SetCrtNewMode = int(__cdecl*)(int);

size_t operator_new_size = 0;

int __cdecl OnCrtAllocationFailure(size_t size) {
  // Zero makes the allocation report failure: sizes read from a file must be survivable.
  if (WithoutMemoryHandler::Active()) return 0;
  OutOfMemory(size);
}

void OnOperatorNewFailure() { OutOfMemory(operator_new_size); }

}  // namespace

void InstallOutOfMemoryHandler() {
  std::set_new_handler(OnOperatorNewFailure);
  HMODULE crt = GetModuleHandleA("msvcrt.dll");
  if (!crt) return;
  auto set_handler = reinterpret_cast<SetCrtNewHandler>(
      reinterpret_cast<void*>(GetProcAddress(crt, "?_set_new_handler@@YAP6AHI@ZP6AHI@Z@Z")));
  auto set_mode = reinterpret_cast<SetCrtNewMode>(
      reinterpret_cast<void*>(GetProcAddress(crt, "_set_new_mode")));
  if (set_handler) set_handler(OnCrtAllocationFailure);
  if (set_mode) set_mode(1);
}

}  // namespace qelu

// The array and nothrow forms of the runtime call this one.
void* operator new(std::size_t size) {
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = std::malloc(size)) return block;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    qelu::operator_new_size = size;
    handler();
  }
}
