#pragma once
// For the Win32 tests of directory walks: a link to a directory inside a tree, so that a test can
// show that the walk does not follow it out. Windows makes a junction; Wine makes none
// (ERROR_NOT_SUPPORTED) but shows a host symbolic link to a directory as one, and such links are
// where its prefix keeps the user's folders.
#include <windows.h>

#include <cstring>
#include <string>

#include "core/path.h"
#include "core/path_identity_win32.h"
#include "core/string.h"
#include "core/unique_handle_win32.h"

namespace qelu {

inline bool PathExists(const String& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The host path of a Wine drive path, from Wine's own kernel32 export; empty elsewhere.
inline std::string HostPath(const String& path) {
  using UnixFileName = char*(CDECL*)(LPCWSTR);
  const auto unix_file_name = reinterpret_cast<UnixFileName>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!unix_file_name) return "";
  std::wstring wide(path.c_str(), path.c_str() + path.Length());
  char* host = unix_file_name(wide.c_str());
  if (!host) return "";
  std::string result(host);
  HeapFree(GetProcessHeap(), 0, host);
  return result;
}

// Under Wine: starts a host program of /bin with its arguments quoted (Wine starts host programs)
// and waits until the file at watched exists (make) or is gone (!make), at most 10 s. Wine hands
// back no handles for a host program: the process and thread fields are left as they were on its
// own stack, so they may hold the number of any open handle of this process (once, the thread's
// desktop, after which no window could be created). They are never closed.
inline bool RunHostCommand(const std::string& program, const std::string& arguments,
                           const String& watched, bool make) {
  std::string command = "Z:\\bin\\" + program + " " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  for (int i = 0; i < 100 && PathExists(watched) != make; ++i) Sleep(100);
  return PathExists(watched) == make;
}

// A host symbolic link named name in directory, pointing at target; false outside Wine.
inline bool MakeHostSymbolicLink(const String& target, const String& directory, const char* name) {
  const std::string host_target = HostPath(target);
  const std::string host_directory = HostPath(directory);
  if (host_target.empty() || host_directory.empty()) return false;
  return RunHostCommand("ln", "-s \"" + host_target + "\" \"" + host_directory + "/" + name + "\"",
                        JoinPath(directory, name), true);
}

// Removes a link that MakeHostSymbolicLink made.
inline bool RemoveHostLink(const String& link) {
  return RunHostCommand("rm", "\"" + HostPath(link) + "\"", link, false);
}

// Turns the empty directory link into a junction to target; false where the system makes none
// (the directory then stays as it was).
inline bool MakeJunction(const String& link, const String& target) {
  const UniqueFileHandle h(CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                       nullptr));
  if (!h) return false;
  // A mount-point reparse buffer: the substitute name "\??\<target>" and an empty print name.
  const std::string substitute = std::string("\\??\\") + FullPathName(target).c_str();
  std::wstring wide(substitute.begin(), substitute.end());
  const USHORT name_bytes = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
  std::string buffer(8 + 8 + name_bytes + 2 * sizeof(wchar_t), '\0');
  BYTE* b = reinterpret_cast<BYTE*>(buffer.data());
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  const USHORT data_length = static_cast<USHORT>(buffer.size() - 8);
  const USHORT print_offset = static_cast<USHORT>(name_bytes + sizeof(wchar_t));
  const USHORT zero = 0;
  memcpy(b, &tag, 4);
  memcpy(b + 4, &data_length, 2);
  memcpy(b + 8, &zero, 2);           // substitute name offset
  memcpy(b + 10, &name_bytes, 2);    // substitute name length
  memcpy(b + 12, &print_offset, 2);  // print name offset
  memcpy(b + 14, &zero, 2);          // print name length
  memcpy(b + 16, wide.data(), name_bytes);
  DWORD returned = 0;
  return DeviceIoControl(h.Get(), FSCTL_SET_REPARSE_POINT, buffer.data(),
                         static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
}

enum class DirectoryLink { kNone, kJunction, kHostLink };

// A link named name in directory that leads to target: a junction where the system makes one,
// else a host symbolic link; kNone when neither could be made.
inline DirectoryLink MakeDirectoryLink(const String& target, const String& directory,
                                       const char* name) {
  const String link = JoinPath(directory, name);
  if (!CreateDirectoryA(link.c_str(), nullptr)) return DirectoryLink::kNone;
  if (MakeJunction(link, target)) return DirectoryLink::kJunction;
  RemoveDirectoryA(link.c_str());
  return MakeHostSymbolicLink(target, directory, name) ? DirectoryLink::kHostLink
                                                       : DirectoryLink::kNone;
}

}  // namespace qelu
