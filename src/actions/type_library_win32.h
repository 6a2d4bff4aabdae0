#pragma once
// Registering and unregistering a type library file through oleaut32, which is loaded on first use:
// a system without it (or without one of the three functions) fails the operation instead of
// refusing to start.
#include "core/string.h"

namespace qelu {

// LoadTypeLib, then RegisterTypeLib with the path and no help directory.
bool RegisterTypeLibraryFile(const String& path);
// LoadTypeLib, then UnRegisterTypeLib with the library's own identity (GUID, version, locale and
// system kind).
bool UnregisterTypeLibraryFile(const String& path);

}  // namespace qelu
