#include "core/path_identity_win32.h"

#include <windows.h>

#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The DOS spelling of a path written in the system's device namespace; false for a device or
// volume that has no drive letter or share name to judge it by.
bool WithoutDevicePrefix(const String& path, String& dos_path) {
  if (!path.StartsWith("\\\\?\\") && !path.StartsWith("\\\\.\\")) {
    dos_path = path;
    return true;
  }
  const String rest = path.Middle(4);
  if (rest.Compare("UNC\\", Case::kIgnore, 4) == 0) {
    dos_path = String("\\\\") + rest.Middle(4);
    return true;
  }
  if (rest.Length() >= 2 && IsAsciiLetter(rest.c_str()[0]) && rest.c_str()[1] == ':') {
    dos_path = rest;
    return true;
  }
  return false;
}

}  // namespace

bool DirectoryIdentityOf(const String& path, DirectoryIdentity& identity) {
  const UniqueFileHandle handle(
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!handle || !GetFileInformationByHandle(handle.Get(), &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  // Some network file systems number nothing; there the numbers prove no identity.
  if (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0) return false;
  identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return true;
}

String FullPathName(const String& path) {
  String full;
  String dos_path;
  if (path.IsBlank() || !WithoutDevicePrefix(path, dos_path)) return full;
  DWORD size = MAX_PATH;
  for (;;) {
    if (!full.SetLength(static_cast<int>(size))) return String();
    char* file_part = nullptr;
    const DWORD needed = GetFullPathNameA(dos_path.c_str(), size, full.Buffer(), &file_part);
    if (needed == 0) return String();
    if (needed < size) break;
    size = needed + 1;
  }
  full.RecomputeLength();
  // "C:\dir\" and "C:\dir" are one directory; only a drive root keeps its backslash.
  while (full.Length() > 3 && full.LastIs('\\')) full.DropLast(1);
  return full;
}

bool NamesRootOrNothing(const String& path) {
  const String full = FullPathName(path);
  if (full.Length() <= 3) return true;
  if (full.StartsWith("\\\\")) {
    // \\server\share is the root of a share: at most one backslash after the server name.
    const int share = full.FindChar('\\', 2);
    return share < 0 || full.FindChar('\\', share + 1) < 0;
  }
  return false;
}

bool NamesSameDirectory(const String& a, const String& b) {
  const String full_a = FullPathName(a);
  const String full_b = FullPathName(b);
  if (full_a.IsEmpty() || full_b.IsEmpty()) return false;
  if (full_a.Compare(full_b, Case::kIgnore) == 0) return true;
  DirectoryIdentity identity_a, identity_b;
  return DirectoryIdentityOf(full_a, identity_a) && DirectoryIdentityOf(full_b, identity_b) &&
         identity_a == identity_b;
}

}  // namespace qelu
