#pragma once
// The running Windows version, asked afresh at each call.
#include <cstdint>

#include "core/string.h"
#include "core/windows_version.h"

namespace qelu {

// GetVersionExA with the 148-byte OSVERSIONINFOA, which every version of both families takes.
WindowsVersion RunningWindowsVersion();

uint32_t OsClass();
bool IsNtFamily();
bool IsWindows95Or98();
String WindowsName();

}  // namespace qelu
