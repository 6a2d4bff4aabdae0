#pragma once
// For the Win32 tests of the file layer: a scratch directory, raw file contents written and read
// without the code under test, a record of the pauses between retries, and a run whose system paths
// are known.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/file_system_win32.h"
#include "core/retry_pause_win32.h"
#include "core/seams.h"
#include "core/unique_handle_win32.h"

namespace qelu {

// A fresh directory under the system's temporary directory, removed with everything in it when
// the test ends.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    static int serial = 0;
    path_ =
        JoinPath(temp, String::Formatted("qelu-scratch-%lu-%d", GetCurrentProcessId(), ++serial));
    RemoveTree(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~ScratchDirectory() { RemoveTree(path_); }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const String& Path() const { return path_; }
  String operator/(const char* name) const { return JoinPath(path_, name); }

  // Deletes a tree, read-only files included; a link to a directory goes, what it points to
  // stays. Raw find calls, so that a fault of the listing under test cannot leave files behind;
  // the short name, where there is one, reaches a file whatever characters its long name holds.
  static void RemoveTree(const String& directory) {
    RemoveEntries(directory);
    RemoveDirectoryA(directory.c_str());
  }

 private:
  // The search is closed before the directory goes.
  static void RemoveEntries(const String& directory) {
    WIN32_FIND_DATAA entry;
    const UniqueFindHandle find(FindFirstFileA(JoinPath(directory, "*").c_str(), &entry));
    if (!find) return;
    do {
      if (!strcmp(entry.cFileName, ".") || !strcmp(entry.cFileName, "..")) continue;
      const String path = JoinPath(
          directory, entry.cAlternateFileName[0] ? entry.cAlternateFileName : entry.cFileName);
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoveTree(path);
      } else if (!DeleteFileA(path.c_str())) {
        RemoveDirectoryA(path.c_str());
      }
    } while (FindNextFileA(find.Get(), &entry));
  }

  String path_;
};

// Shares everything, so that it can also change a file the code under test holds open.
inline bool WriteRaw(const String& path, const std::string& bytes) {
  const UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file &&
         WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

inline std::string ReadRaw(const String& path) {
  const UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return "<missing>";
  std::string bytes(GetFileSize(file.Get(), nullptr), '\0');
  DWORD got = 0;
  ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  bytes.resize(got);
  return bytes;
}

// An empty file whose name is given in UTF-16, so that it may hold characters that the ANSI code
// page lacks.
inline bool CreateEmptyFileW(const String& directory, const std::wstring& name) {
  std::wstring path(MAX_PATH, L'\0');
  const int length =
      MultiByteToWideChar(CP_ACP, 0, directory.c_str(), directory.Length(), path.data(), MAX_PATH);
  if (length == 0) return false;
  path.resize(length);
  path += L"\\" + name;
  return static_cast<bool>(UniqueFileHandle(CreateFileW(
      path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

// Greek, outside the code pages of Western Europe; too long for a short name of its own.
inline constexpr wchar_t kNameOutsideTheCodePage[] = L"\u03A9mega document.txt";

inline std::string Std(const String& s) { return std::string(s.c_str(), s.Length()); }

// Records the pauses instead of sleeping through them.
class RecordedPauses {
 public:
  RecordedPauses() : in_force_(Seams{.Pause = Record}) { current = this; }
  ~RecordedPauses() { current = nullptr; }
  RecordedPauses(const RecordedPauses&) = delete;
  RecordedPauses& operator=(const RecordedPauses&) = delete;

  std::vector<unsigned> Pauses;

 private:
  static void Record(unsigned milliseconds) { current->Pauses.push_back(milliseconds); }
  static inline RecordedPauses* current = nullptr;
  ScopedSeams in_force_;
};

}  // namespace qelu
