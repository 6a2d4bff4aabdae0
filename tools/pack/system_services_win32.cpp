#include "tools/pack/system_services.h"

#include <windows.h>

#include <string>

namespace qelu::pack {

bool StandardErrorIsTerminal() {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (error == INVALID_HANDLE_VALUE || !GetConsoleMode(error, &mode)) return false;
  // The progress line erases its rest with an escape sequence, which a console shows as text
  // unless it is asked to interpret it; where it cannot be asked, no progress is drawn.
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

// On Windows the tool and the stub are handed out as one folder, wherever it was unpacked; the
// stub is looked for there, not where the build machine kept it.
std::filesystem::path DefaultStubPath() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return L"qelu.exe";
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);
  }
  return std::filesystem::path(name).parent_path() / L"qelu.exe";
}

std::optional<DateTime> LocalWriteTime(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  SYSTEMTIME universal, local;
  // SystemTimeToTzSpecificLocalTime applies the rules of the file's own date, as localtime does
  // on POSIX systems; FileTimeToLocalFileTime would take today's offset for every date.
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      !FileTimeToSystemTime(&data.ftLastWriteTime, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return std::nullopt;
  }
  DateTime time;
  time.Year = local.wYear;
  time.Month = local.wMonth;
  time.Day = local.wDay;
  time.Hour = local.wHour;
  time.Minute = local.wMinute;
  time.Second = local.wSecond;
  return time;
}

}  // namespace qelu::pack
