#include "core/file_system_win32.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/date_time_win32.h"
#include "core/system_paths.h"
#include "core/windows_version_win32.h"

namespace qelu {
namespace {

// Prefix of the temporary files this program creates.
constexpr char kTempPrefix[] = "QEL";
// GetModuleFileNameA writes the program's path into a buffer of this many characters.
constexpr DWORD kProgramPathBuffer = 500;
// The first GetCurrentDirectoryA goes into this many characters; a longer one is asked again.
constexpr DWORD kCurrentDirectoryBuffer = 99;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "X:\" for a path on a drive letter; any other path is handed to the system as it is (an empty
// one as null, the current drive).
String VolumeRoot(const String& path) {
  if (!path.IsEmpty() && IsAsciiLetter(path.c_str()[0]))
    return String::Formatted("%c:\\", path.c_str()[0]);
  return path;
}

const char* OrNull(const String& text) { return text.IsEmpty() ? nullptr : text.c_str(); }

bool IsDotEntry(const char* name) {
  return name[0] == '\0' || strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

// FindFirstFileA spells each character of a long name that the ANSI code page lacks as '?' or as
// a look-alike ("Omega" for a Greek capital omega, '\\' for a full-width backslash), so that the
// spelling may name nothing, another file or another directory. Such an entry is reached through
// its short name, which the system makes of characters that every code page has.
bool LongNameReaches(const String& directory, const WIN32_FIND_DATAA& data) {
  if (strpbrk(data.cFileName, "\\/:*?\"<>|")) return false;
  WIN32_FIND_DATAA found;
  const UniqueFindHandle search(
      FindFirstFileA(JoinPath(directory, data.cFileName).c_str(), &found));
  return search && strcmp(found.cAlternateFileName, data.cAlternateFileName) == 0;
}

const char* ReachableName(const String& directory, const WIN32_FIND_DATAA& data) {
  if (data.cAlternateFileName[0] == '\0' || LongNameReaches(directory, data)) {
    return data.cFileName;
  }
  return data.cAlternateFileName;
}

String ProgramFileOrEmpty() {
  String path;
  return ProgramFile(path) ? path : String();
}

}  // namespace

String SystemErrorText(DWORD code) {
  if (code == 0) return String();
  char* buffer = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&buffer), 0,
      nullptr);
  String text;
  if (buffer) {
    text.Assign(buffer, static_cast<int>(length));
    LocalFree(buffer);
  }
  return text;
}

const String& TemporaryDirectory() { return ProcessSystemPaths().TempDir(); }
const String& WindowsDirectory() { return ProcessSystemPaths().WindowsDir(); }

// ---- Attributes

DWORD FileAttributes(const String& path) { return GetFileAttributesA(path.c_str()); }

bool IsReadOnly(const String& path) {
  const DWORD attributes = FileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool SetAttributes(const String& path, DWORD attributes) {
  if (path.IsBlank()) return false;
  return SetFileAttributesA(path.c_str(), attributes) != 0;
}

bool ChangeAttributes(const String& path, DWORD attributes, DWORD mask) {
  const DWORD old = FileAttributes(path);
  if (old == INVALID_FILE_ATTRIBUTES) return false;
  const DWORD changed = (attributes & mask) | (old & ~mask);
  if (changed == old) return true;
  // No bit left means a plain file, which the system spells FILE_ATTRIBUTE_NORMAL.
  return SetAttributes(path, changed ? changed : FILE_ATTRIBUTE_NORMAL);
}

bool SetReadOnly(const String& path, bool read_only) {
  return ChangeAttributes(path, read_only ? FILE_ATTRIBUTE_READONLY : 0, FILE_ATTRIBUTE_READONLY);
}

bool ClearAttributes(const String& path, DWORD bits) { return ChangeAttributes(path, 0, bits); }

// ---- Directories and drives

bool DirectoryExists(const String& path) {
  if (path.IsBlank()) return false;
  const DWORD attributes = FileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDirectoryChain(const String& path, Vector<String>* made) {
  if (path.IsBlank()) return false;
  if (DirectoryExists(path)) return true;
  const String parent = DirectoryPart(path);
  if (parent == path) return true;
  // Shorter parents are drive roots ("C:\", "C:"), which cannot be created.
  if (parent.Length() >= 4 && !DirectoryExists(parent) && !CreateDirectoryChain(parent, made)) {
    return false;
  }
  if (CreateDirectoryA(path.c_str(), nullptr) && made) made->Add(path);
  return DirectoryExists(path);
}

bool RemoveDirectoryPath(const String& path) {
  if (path.Length() <= 3) return false;
  String directory = path;
  directory.DropLastIf('\\');
  return RemoveDirectoryA(directory.c_str()) != 0;
}

bool DriveExists(const String& path) {
  if (path.IsEmpty() || !IsAsciiLetter(path.c_str()[0])) return false;
  return GetDriveTypeA(VolumeRoot(path).c_str()) != DRIVE_NO_ROOT_DIR;
}

bool DiskSpace(const String& path, uint64_t& free_bytes, uint64_t& total_bytes) {
  // Windows 95 before OSR2 has no extended call, so it is looked up instead of imported.
  DynamicLibrary kernel32("kernel32.dll");
  GetDiskFreeSpaceExFunction get_free_space_ex = nullptr;
  kernel32.FindLazily("GetDiskFreeSpaceExA", get_free_space_ex);
  return DiskSpaceWith(get_free_space_ex, path, free_bytes, total_bytes);
}

bool DiskSpaceWith(GetDiskFreeSpaceExFunction get_free_space_ex, const String& path,
                   uint64_t& free_bytes, uint64_t& total_bytes) {
  const String root = VolumeRoot(path);
  if (get_free_space_ex) {
    ULARGE_INTEGER available, total, free;
    if (get_free_space_ex(OrNull(root), &available, &total, &free)) {
      free_bytes = free.QuadPart;
      total_bytes = total.QuadPart;
      return true;
    }
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
  }
  DWORD sectors_per_cluster, bytes_per_sector, free_clusters, total_clusters;
  if (!GetDiskFreeSpaceA(OrNull(root), &sectors_per_cluster, &bytes_per_sector, &free_clusters,
                         &total_clusters)) {
    return false;
  }
  const uint64_t cluster = uint64_t{sectors_per_cluster} * bytes_per_sector;
  free_bytes = cluster * free_clusters;
  total_bytes = cluster * total_clusters;
  return true;
}

uint64_t FreeSpace(const String& path) {
  uint64_t free_bytes, total_bytes;
  return DiskSpace(path, free_bytes, total_bytes) ? free_bytes : ~uint64_t{0};
}

int ClusterSize(const String& path) {
  DWORD sectors_per_cluster, bytes_per_sector, free_clusters, total_clusters;
  if (!GetDiskFreeSpaceA(OrNull(VolumeRoot(path)), &sectors_per_cluster, &bytes_per_sector,
                         &free_clusters, &total_clusters)) {
    return -1;
  }
  return static_cast<int>(sectors_per_cluster * bytes_per_sector);
}

String CurrentDirectory() {
  String directory;
  DWORD size = kCurrentDirectoryBuffer;
  for (;;) {
    directory.SetLength(static_cast<int>(size));
    const DWORD length = GetCurrentDirectoryA(size, directory.Buffer());
    if (length == 0) return String();
    if (length < size) {
      directory.SetLength(static_cast<int>(length));
      return directory;
    }
    size = length;  // the size asked for, terminator included
  }
}

String ShortPath(const String& path) {
  if (path.IsEmpty()) return String();
  const DWORD size = std::max<DWORD>(MAX_PATH, 2 * static_cast<DWORD>(path.Length()));
  String short_path;
  short_path.SetLength(static_cast<int>(size));
  const DWORD length = GetShortPathNameA(path.c_str(), short_path.Buffer(), size);
  if (length == 0 || length >= size) return path;
  short_path.SetLength(static_cast<int>(length));
  return short_path;
}

String TemporaryFileName(const String& directory) {
  const String& in = directory.IsEmpty() ? TemporaryDirectory() : directory;
  char name[MAX_PATH];
  if (!GetTempFileNameA(in.c_str(), kTempPrefix, 0, name)) return String();
  // Wine names a file even when it could not create one (a directory that takes no files): only a
  // file that is there proves it.
  String created(name);
  if (FileAttributes(created) == INVALID_FILE_ATTRIBUTES) return String();
  return created;
}

String SystemDirectory() {
  char directory[MAX_PATH];
  const UINT length = GetSystemDirectoryA(directory, MAX_PATH);
  if (length > 0 && length < MAX_PATH) return String(directory, static_cast<int>(length));
  return JoinPath(WindowsDirectory(), IsNtFamily() ? "System32" : "System");
}

// ---- The program's own file

bool ProgramFile(String& path) {
  char buffer[kProgramPathBuffer];
  const DWORD length = GetModuleFileNameA(nullptr, buffer, kProgramPathBuffer);
  // A path that fills the whole buffer was cut.
  if (length == 0 || length >= kProgramPathBuffer) return false;
  path.Assign(buffer, static_cast<int>(length));
  return true;
}

String ProgramDirectory() { return DirectoryPart(ProgramFileOrEmpty()); }
String ProgramName() { return FileNamePart(ProgramFileOrEmpty()); }
char ProgramDriveLetter() { return DriveLetter(ProgramFileOrEmpty()); }
String PathInProgramDirectory(const String& name) { return JoinPath(ProgramDirectory(), name); }
bool MakeAbsoluteToProgram(String& path) { return MakeAbsolute(path, ProgramDirectory()); }

// ---- Directory listing

bool FileFinder::FindFirst(const String& pattern, FileInfo& info) {
  Close();
  directory_ = DirectoryPart(pattern);
  handle_.Reset(FindFirstFileA(pattern.c_str(), &data_));
  return handle_ && Deliver(info);
}

bool FileFinder::FindNext(FileInfo& info) { return handle_ && Advance() && Deliver(info); }

bool FileFinder::Advance() {
  if (FindNextFileA(handle_.Get(), &data_)) return true;
  Close();
  return false;
}

bool FileFinder::Deliver(FileInfo& info) {
  while (IsDotEntry(data_.cFileName)) {
    if (!Advance()) return false;
  }
  info.LastAccessTime = DateTimeFromFileTime(data_.ftLastAccessTime);
  info.Attributes = data_.dwFileAttributes;
  info.LastWriteTime = DateTimeFromFileTime(data_.ftLastWriteTime);
  info.CreationTime = DateTimeFromFileTime(data_.ftCreationTime);
  info.Name = ReachableName(directory_, data_);
  info.ShortName = data_.cAlternateFileName;
  info.Size = (uint64_t{data_.nFileSizeHigh} << 32) | data_.nFileSizeLow;
  return true;
}

void FileFinder::Close() { handle_.Reset(); }

bool FindFileInfo(const String& path, FileInfo& info) {
  FileFinder finder;
  return finder.FindFirst(path, info);
}

bool LastWriteTimeOf(const String& path, DateTime& time) {
  FileInfo info;
  if (!FindFileInfo(path, info)) return false;
  time = info.LastWriteTime;
  return true;
}

void SortByLastWriteTime(Vector<String>& paths, bool ascending) {
  std::vector<std::pair<DateTime, String>> keyed;
  keyed.reserve(paths.Count());
  for (const String& path : paths) {
    DateTime time;  // undated unless the file is found
    (void)LastWriteTimeOf(path, time);
    keyed.emplace_back(time, path);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
    const int order = CompareDateTimes(a.first, b.first);
    return ascending ? order < 0 : order > 0;
  });
  for (int i = 0; i < paths.Count(); ++i) paths[i] = std::move(keyed[i].second);
}

// ---- System libraries

bool DynamicLibrary::Load(const char* name) {
  Free();
  module_.Reset(LoadLibraryA(name));
  return IsLoaded();
}

bool DynamicLibrary::FindInto(const char* name, void* slot) {
  const FARPROC function = module_ ? GetProcAddress(module_.Get(), name) : nullptr;
  // The slot is a function pointer of the caller's own type, of the same size as FARPROC.
  memcpy(slot, &function, sizeof(function));
  return function != nullptr;
}

bool DynamicLibrary::BindAll(const Binding* table, int count) {
  bool complete = true;
  for (int i = 0; i < count; ++i) {
    if (!FindInto(table[i].Name, table[i].Slot) && !table[i].Optional) complete = false;
  }
  return complete;
}

void DynamicLibrary::Free() { module_.Reset(); }

}  // namespace qelu
