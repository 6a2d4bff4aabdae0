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

  // Deletes a tree, read-only files included. Raw find calls: the listing of FileFinder skips
  // names that a test may create on purpose.
  static void RemoveTree(const String& directory) {
    WIN32_FIND_DATAA entry;
    const HANDLE find = FindFirstFileA(JoinPath(directory, "*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        if (!strcmp(entry.cFileName, ".") || !strcmp(entry.cFileName, "..")) continue;
        const String path = JoinPath(directory, entry.cFileName);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(path);
        } else {
          SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileA(path.c_str());
        }
      } while (FindNextFileA(find, &entry));
      FindClose(find);
    }
    RemoveDirectoryA(directory.c_str());
  }

 private:
  String path_;
};

// Shares everything, so that it can also change a file the code under test holds open.
inline bool WriteRaw(const String& path, const std::string& bytes) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

inline std::string ReadRaw(const String& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD got = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(file);
  bytes.resize(got);
  return bytes;
}

inline std::string Std(const String& s) { return std::string(s.c_str(), s.Length()); }

// Records the pauses instead of sleeping through them.
class RecordedPauses {
 public:
  RecordedPauses() : in_force_(Seams{.Pause = Record}) { current_ = this; }
  ~RecordedPauses() { current_ = nullptr; }
  RecordedPauses(const RecordedPauses&) = delete;
  RecordedPauses& operator=(const RecordedPauses&) = delete;

  std::vector<unsigned> pauses;

 private:
  static void Record(unsigned milliseconds) { current_->pauses.push_back(milliseconds); }
  static inline RecordedPauses* current_ = nullptr;
  ScopedSeams in_force_;
};

}  // namespace qelu
