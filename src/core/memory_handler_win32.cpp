// Connects the out-of-memory handler to the C runtime. msvcrt.dll exports its new-handler and
// new-mode functions only under their C++ names, which mingw's import library leaves out, so they
// are looked up at run time.
#include <windows.h>

#include <cstddef>

#include "core/fatal.h"

namespace qelu {

namespace {

using CrtNewHandler = int(__cdecl*)(size_t size);
using CrtSetNewHandler = CrtNewHandler(__cdecl*)(CrtNewHandler handler);

int __cdecl OnAllocationFailure(size_t size) { OutOfMemory(size); }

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
  auto set_new_handler = CrtFunction<CrtSetNewHandler>("?_set_new_handler@@YAP6AHI@ZP6AHI@Z@Z");
  auto set_new_mode = CrtFunction<NewModeSwitch>("?_set_new_mode@@YAHH@Z");
  if (!set_new_handler || !set_new_mode) return;
  set_new_handler(OnAllocationFailure);
  // Mode 1: a failing plain malloc calls the handler too, not only operator new.
  set_new_mode(1);
  SetNewModeSwitch(set_new_mode);
}

}  // namespace qelu
