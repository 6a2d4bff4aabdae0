// Connects the out-of-memory handler to the C runtime. msvcrt.dll exports its new-handler and
// new-mode functions only under their C++ names, which mingw's import library leaves out, so they
// are looked up at run time.
//
// Two handlers are needed: msvcrt's malloc family calls msvcrt's handler (in new mode 1), which is
// handed the size asked for; operator new calls std::new_handler, which is told nothing, so
// operator new is replaced below by one that remembers the size before it asks the handler.
//
// Inside a WithoutMemoryHandler scope the size came from a file, and a damaged one must end as a
// corrupt archive, not as memory exhaustion: there the nothrow forms of operator new give a null
// pointer. The stub is built without exceptions, so the plain forms cannot report failure at all
// and end in the handler everywhere. The runtime's own nothrow forms would catch std::bad_alloc,
// which would bring the whole unwinder into the stub: all four forms are replaced here.
#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "core/fatal.h"

namespace qelu {

namespace {

using CrtNewHandler = int(__cdecl*)(size_t size);
using CrtSetNewHandler = CrtNewHandler(__cdecl*)(CrtNewHandler handler);

size_t operator_new_size = 0;

int __cdecl OnAllocationFailure(size_t size) { OutOfMemory(size); }

void OnOperatorNewFailure() { OutOfMemory(operator_new_size); }

template <class Function>
Function CrtFunction(const char* name) {
  HMODULE crt = GetModuleHandleA("msvcrt.dll");
  return crt ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(crt, name)))
             : nullptr;
}

// Every allocation of the process, those of other static initialisers included, is covered.
struct InstallFirst {
  InstallFirst() { InstallOutOfMemoryHandler(); }
} install_first __attribute__((init_priority(101)));

}  // namespace

void InstallOutOfMemoryHandler() {
  std::set_new_handler(OnOperatorNewFailure);
  auto set_new_handler = CrtFunction<CrtSetNewHandler>("?_set_new_handler@@YAP6AHI@ZP6AHI@Z@Z");
  auto set_new_mode = CrtFunction<NewModeSwitch>("?_set_new_mode@@YAHH@Z");
  if (!set_new_handler || !set_new_mode) return;
  set_new_handler(OnAllocationFailure);
  // Mode 1: a failing plain malloc calls the handler too, not only operator new.
  set_new_mode(1);
  SetNewModeSwitch(set_new_mode);
}

}  // namespace qelu

namespace {

// Null only for a nothrow form inside a WithoutMemoryHandler scope; everything else gets its block
// or ends in the handler, which does not return.
void* Allocate(std::size_t size, bool nothrow) {
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = std::malloc(size)) return block;
    if (nothrow && qelu::WithoutMemoryHandler::Active()) return nullptr;
    std::new_handler handler = std::get_new_handler();
    if (!handler) qelu::OutOfMemory(size);
    qelu::operator_new_size = size;
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size, false); }
void* operator new[](std::size_t size) { return Allocate(size, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, true);
}
