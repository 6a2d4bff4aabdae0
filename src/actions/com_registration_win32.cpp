#include "actions/com_registration_win32.h"

#include <windows.h>

#include "actions/type_library_win32.h"
#include "core/run_win32.h"
#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

using ServerEntry = HRESULT(STDAPICALLTYPE*)();

// Calls the server's export of that name with no arguments; its result means nothing to the
// installer, which has no way to act on it.
enum class ServerCall { kLoadFailed, kNoExport, kCalled };

ServerCall CallServerExport(const String& path, const char* name) {
  const UniqueModule module(LoadLibraryA(path.c_str()));
  // Handles below 32 were the error codes of the 16-bit loader; no module lives there.
  if (reinterpret_cast<UINT_PTR>(module.Get()) < 32) return ServerCall::kLoadFailed;
  const auto entry =
      reinterpret_cast<ServerEntry>(reinterpret_cast<void*>(GetProcAddress(module.Get(), name)));
  if (!entry) return ServerCall::kNoExport;
  entry();
  return ServerCall::kCalled;
}

void RegisterComServer(const String& path, String& log) {
  log.AppendFormat("Registering COM File \"%s\"...", path.c_str());
  switch (CallServerExport(path, "DllRegisterServer")) {
    case ServerCall::kLoadFailed:
      log += "LoadLibrary() Failed\r\n";
      break;
    case ServerCall::kNoExport:
      log += "GetProcAddress(\"DllRegisterServer\") Failed\r\n";
      break;
    case ServerCall::kCalled:
      log += "OK\r\n";
      break;
  }
}

void RegisterTypeLibrary(const String& path, String& log) {
  log.AppendFormat("Registering Type Library \"%s\"...", path.c_str());
  if (RegisterTypeLibraryFile(path)) {
    log += "OK\r\n";
    return;
  }
  log += "FAILED\r\n";
  log += LastErrorText();
  if (!log.EndsWithLineBreak()) log += "\r\n";
}

}  // namespace

void RegisterComServers(const FilePhaseLists& lists, String& log) {
  for (const String& path : lists.ComServerList) RegisterComServer(path, log);
  for (const String& path : lists.TypeLibraryList) RegisterTypeLibrary(path, log);
}

bool UnregisterComServer(const String& path) {
  return CallServerExport(path, "DllUnregisterServer") == ServerCall::kCalled;
}

}  // namespace qelu
