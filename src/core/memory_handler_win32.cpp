// Connects the out-of-memory handler to the C runtime. msvcrt.dll exports its new-handler and
// new-mode functions only under their C++ names, which mingw's import library leaves out, so they
// are looked up at run time.
//
// Two handlers are needed: msvcrt's malloc family calls msvcrt's handler (in new mode 1), which is
// handed the size asked for; operator new calls std::new_handler, which is told nothing, so
// operator new is replaced below by one that remembers the size before it asks the handler.
//
// Inside a WithoutMemoryHandler scope the size came from a file, and a damaged one must end as a
// corrupt archive, not as memory exhaustion: there operator new reports failure the standard way,
// with std::bad_alloc, which its nothrow forms turn into a null pointer.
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

// The array and nothrow forms of the runtime call this one.
void* operator new(std::size_t size) {
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = std::malloc(size)) return block;
    std::new_handler handler = std::get_new_handler();
    if (!handler || qelu::WithoutMemoryHandler::Active()) throw std::bad_alloc();
    qelu::operator_new_size = size;
    handler();
  }
}
