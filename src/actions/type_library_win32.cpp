#include "actions/type_library_win32.h"

#include <windows.h>
// After windows.h, which it needs.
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

// A type library file opened through LoadTypeLib, with the functions and the path in UTF-16 that
// the registration calls take.
struct OpenedTypeLibrary {
  const TypeLibraryFunctions* Functions = nullptr;
  WCHAR Path[MAX_PATH] = {};
  UniqueCom<ITypeLib> Library;
};

// The path is spelled as the ANSI code page has it. A path that does not fit MAX_PATH fails
// rather than being cut into the name of another file.
bool OpenTypeLibrary(const String& path, OpenedTypeLibrary& opened) {
  opened.Functions = Functions();
  if (!opened.Functions || path.IsEmpty()) return false;
  const int length =
      MultiByteToWideChar(CP_ACP, 0, path.c_str(), path.Length(), opened.Path, MAX_PATH);
  if (length <= 0 || length >= MAX_PATH) return false;
  opened.Path[length] = L'\0';
  if (FAILED(opened.Functions->Load(opened.Path, opened.Library.Put()))) opened.Library.Reset();
  return static_cast<bool>(opened.Library);
}

}  // namespace

bool RegisterTypeLibraryFile(const String& path) {
  OpenedTypeLibrary opened;
  if (!OpenTypeLibrary(path, opened)) return false;
  return SUCCEEDED(opened.Functions->Register(opened.Library.Get(), opened.Path, nullptr));
}

bool UnregisterTypeLibraryFile(const String& path) {
  OpenedTypeLibrary opened;
  if (!OpenTypeLibrary(path, opened)) return false;
  TLIBATTR* attributes = nullptr;
  if (FAILED(opened.Library.Get()->GetLibAttr(&attributes)) || !attributes) return false;
  // Copied so that the attributes go back to the library before anything else can fail.
  const TLIBATTR identity = *attributes;
  opened.Library.Get()->ReleaseTLibAttr(attributes);
  return SUCCEEDED(opened.Functions->Unregister(identity.guid, identity.wMajorVerNum,
                                                identity.wMinorVerNum, identity.lcid,
                                                identity.syskind));
}

}  // namespace qelu
