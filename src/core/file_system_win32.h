#pragma once
// The file system as the installer sees it: attributes, directories, drives and their space, the
// program's own file, special system paths, directory listings and system libraries loaded on
// first use. Every failure is a result (false, -1, an empty text or all bits set); nothing here
// shows a message or ends the process. The text rules of paths are in path.h.
#include <windows.h>

#include <cstdint>

#include "core/containers.h"
#include "core/date_time.h"
#include "core/path.h"
#include "core/string.h"
#include "core/unique_handle_win32.h"

namespace qelu {

// The system's message for an error code, in the user's language; empty for 0.
String SystemErrorText(DWORD code);

// The temporary and the Windows directory of the run in force (computed on first use).
const String& TemporaryDirectory();
const String& WindowsDirectory();

// ---- Attributes

// INVALID_FILE_ATTRIBUTES (-1) when the file is missing.
DWORD FileAttributes(const String& path);
// False also when the file is missing.
bool IsReadOnly(const String& path);
// A blank path fails.
[[nodiscard]] bool SetAttributes(const String& path, DWORD attributes);
// The bits of mask take their values from attributes; nothing is written when nothing changes.
[[nodiscard]] bool ChangeAttributes(const String& path, DWORD attributes, DWORD mask);
[[nodiscard]] bool SetReadOnly(const String& path, bool read_only);
[[nodiscard]] bool ClearAttributes(const String& path, DWORD bits);

// ---- Directories and drives

bool DirectoryExists(const String& path);
// Creates the directory and every missing parent; true when the directory exists afterwards. Each
// directory made here, outermost first, is added to made when one is given: what existed before
// is someone else's and must outlive the product.
[[nodiscard]] bool CreateDirectoryChain(const String& path, Vector<String>* made = nullptr);
// RemoveDirectoryA after one trailing backslash is dropped; never for a drive root (3 characters
// or fewer).
[[nodiscard]] bool RemoveDirectoryPath(const String& path);
// The path starts with a letter whose drive exists.
bool DriveExists(const String& path);

// Free and total bytes of the drive of path.
[[nodiscard]] bool DiskSpace(const String& path, uint64_t& free_bytes, uint64_t& total_bytes);
// The same with the extended call given (null where the system lacks it): a missing or
// unimplemented one leaves the figures to the cluster arithmetic of GetDiskFreeSpaceA.
using GetDiskFreeSpaceExFunction = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER,
                                                 PULARGE_INTEGER);
[[nodiscard]] bool DiskSpaceWith(GetDiskFreeSpaceExFunction get_free_space_ex, const String& path,
                                 uint64_t& free_bytes, uint64_t& total_bytes);
// All bits set when unknown.
uint64_t FreeSpace(const String& path);
// Bytes per cluster, or -1.
int ClusterSize(const String& path);

String CurrentDirectory();
// The 8.3 form; the path unchanged when there is none.
String ShortPath(const String& path);
// A new empty file with a unique name in directory (the temporary directory when empty); empty on
// failure.
String TemporaryFileName(const String& directory);
String SystemDirectory();

// ---- The program's own file

[[nodiscard]] bool ProgramFile(String& path);
String ProgramDirectory();
String ProgramName();
char ProgramDriveLetter();
String PathInProgramDirectory(const String& name);
// MakeAbsolute against the program directory.
bool MakeAbsoluteToProgram(String& path);

// ---- Directory listing

struct FileInfo {
  DateTime LastAccessTime;  // local time
  DWORD Attributes = 0;
  DateTime LastWriteTime;
  DateTime CreationTime;
  String Name;
  String ShortName;
  uint64_t Size = 0;
};

// Lists the entries of a pattern such as "C:\dir\*.*", all but "." and "..". A name that the
// ANSI code page cannot spell comes as its short name, the only one by which an A-function can
// reach the file.
class FileFinder {
 public:
  // False when nothing matches; the search is then closed.
  [[nodiscard]] bool FindFirst(const String& pattern, FileInfo& info);
  // False at the end; the search is then closed.
  [[nodiscard]] bool FindNext(FileInfo& info);
  void Close();
  // The directory part of the pattern.
  const String& Directory() const { return directory_; }

 private:
  bool Advance();
  bool Deliver(FileInfo& info);

  UniqueFindHandle handle_;
  WIN32_FIND_DATAA data_{};
  String directory_;
};

// The directory entry of one file.
[[nodiscard]] bool FindFileInfo(const String& path, FileInfo& info);
[[nodiscard]] bool LastWriteTimeOf(const String& path, DateTime& time);
// Orders paths by their files' last-write times; a file that cannot be found counts as undated.
void SortByLastWriteTime(Vector<String>& paths, bool ascending);

// ---- System libraries loaded on first use

class DynamicLibrary {
 public:
  struct Binding {
    const char* Name;
    void* Slot;  // the address of a function pointer
    bool Optional;
  };
  template <class Function>
  static Binding Bind(const char* name, Function*& slot, bool optional = false) {
    return {name, &slot, optional};
  }

  explicit DynamicLibrary(const char* name) : name_(name) {}

  // Frees any module held, then LoadLibraryA.
  [[nodiscard]] bool Load(const char* name);
  [[nodiscard]] bool Load() { return Load(name_); }
  // Null and false when the library is not loaded or lacks the function.
  template <class Function>
  bool Find(const char* name, Function*& slot) {
    return FindInto(name, &slot);
  }
  // Succeeds at once for a filled slot; loads the library under its own name when needed.
  template <class Function>
  bool FindLazily(const char* name, Function*& slot) {
    return slot || ((module_ || Load()) && FindInto(name, &slot));
  }
  // Looks up every entry; false when a function that is not optional is missing.
  [[nodiscard]] bool BindAll(const Binding* table, int count);
  void Free();
  HMODULE Module() const { return module_.Get(); }
  bool IsLoaded() const { return static_cast<bool>(module_); }

 private:
  bool FindInto(const char* name, void* slot);

  const char* name_;
  UniqueModule module_;
};

}  // namespace qelu
