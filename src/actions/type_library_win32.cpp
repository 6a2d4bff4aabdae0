#include "actions/type_library_win32.h"

#include <windows.h>
#include <oleauto.h>

#include "core/file_system_win32.h"
#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

struct TypeLibraryFunctions {
  decltype(&::LoadTypeLib) Load = nullptr;
  decltype(&::RegisterTypeLib) Register = nullptr;
  decltype(&::UnRegisterTypeLib) Unregister = nullptr;
};

// Null when oleaut32 or one of the functions is missing; looked up again on the next call.
const TypeLibraryFunctions* Functions() {
  static DynamicLibrary library("oleaut32.dll");
  static TypeLibraryFunctions functions;
  const bool found = library.FindLazily("LoadTypeLib", functions.Load) &&
                     library.FindLazily("RegisterTypeLib", functions.Register) &&
                     library.FindLazily("UnRegisterTypeLib", functions.Unregister);
  return found ? &functions : nullptr;
}

// The path as the ANSI code page spells it in UTF-16. A path that does not fit MAX_PATH fails
// rather than being cut into the name of another file.
bool WidePath(const String& path, WCHAR (&wide)[MAX_PATH]) {
  if (path.IsEmpty()) return false;
  const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), path.Length(), wide, MAX_PATH);
  if (length <= 0 || length >= MAX_PATH) return false;
  wide[length] = L'\0';
  return true;
}

UniqueCom<ITypeLib> LoadLibraryFile(const TypeLibraryFunctions& functions,
                                    const WCHAR (&wide)[MAX_PATH]) {
  UniqueCom<ITypeLib> library;
  if (FAILED(functions.Load(wide, library.Put()))) library.Reset();
  return library;
}

}  // namespace

bool RegisterTypeLibraryFile(const String& path) {
  const TypeLibraryFunctions* functions = Functions();
  WCHAR wide[MAX_PATH];
  if (!functions || !WidePath(path, wide)) return false;
  const UniqueCom<ITypeLib> library = LoadLibraryFile(*functions, wide);
  if (!library) return false;
  return SUCCEEDED(functions->Register(library.Get(), wide, nullptr));
}

bool UnregisterTypeLibraryFile(const String& path) {
  const TypeLibraryFunctions* functions = Functions();
  WCHAR wide[MAX_PATH];
  if (!functions || !WidePath(path, wide)) return false;
  const UniqueCom<ITypeLib> library = LoadLibraryFile(*functions, wide);
  if (!library) return false;
  TLIBATTR* attributes = nullptr;
  if (FAILED(library.Get()->GetLibAttr(&attributes)) || !attributes) return false;
  // Copied so that the attributes go back to the library before anything else can fail.
  const TLIBATTR identity = *attributes;
  library.Get()->ReleaseTLibAttr(attributes);
  return SUCCEEDED(functions->Unregister(identity.guid, identity.wMajorVerNum,
                                         identity.wMinorVerNum, identity.lcid, identity.syskind));
}

}  // namespace qelu
