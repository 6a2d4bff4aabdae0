#include "actions/reboot_operations_win32.h"

#include <shellapi.h>

#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/path_identity_win32.h"
#include "core/seams.h"
#include "core/windows_version_win32.h"

namespace qelu {
namespace {

DynamicLibrary kernel32("kernel32.dll");

DelayedOperationSupport ResolveDelayedOperationSupport() {
  DelayedOperationSupport support{};
  support.NtFamily = IsNtFamily();
  // Windows 95 has no MoveFileExA, so it is looked up instead of imported.
  if (kernel32.Load()) kernel32.Find("MoveFileExA", support.MoveFileExEntry);
  return support;
}

// Looked up once, when the program starts.
const DelayedOperationSupport kSystemSupport = ResolveDelayedOperationSupport();

const DelayedOperationSupport& Support() {
  const DelayedOperationSupport* replacement = CurrentSeams().DelayedOperations;
  return replacement ? *replacement : kSystemSupport;
}

// On NT the 9x mechanism counts only where its program is present.
bool WininitPresent() { return FileExists(JoinPath(WindowsDirectory(), "wininit.exe")); }

// MoveFileExA with MOVEFILE_DELAY_UNTIL_REBOOT, where the NT family has it; false leaves the
// operation to wininit.ini.
bool ScheduleWithMoveFileEx(const char* source, const char* target, DWORD flags) {
  const DelayedOperationSupport& support = Support();
  return support.NtFamily && support.MoveFileExEntry &&
         support.MoveFileExEntry(source, target, flags | MOVEFILE_DELAY_UNTIL_REBOOT);
}

bool RemoveWithShell(const String& path) {
  // SHFileOperationA takes a list of names ended by an empty one.
  String list = path;
  list.Append('\0');
  SHFILEOPSTRUCTA operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = list.c_str();
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI;
  return SHFileOperationA(&operation) == 0;
}

bool IsReparsePoint(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

DelayedOperationSupport GetDelayedOperationSupport() { return Support(); }

bool RemoveFile(const String& path, unsigned options) {
  if (path.IsEmpty()) return false;
  for (;;) {
    // An attribute that stays makes the deletion below fail, which is the result.
    if (!(options & kRemoveKeepReadOnly)) (void)SetReadOnly(path, false);
    if (options & kRemoveAtRestart) {
      if (ScheduleWithMoveFileEx(path.c_str(), nullptr, 0)) return true;
      if (Support().NtFamily && !WininitPresent()) return false;
      return AddWininitRename("NUL", ShortPath(path));
    }
    if (options & kRemoveToRecycleBin) return RemoveWithShell(path);
    if (DeleteFileA(path.c_str())) return true;
    if (!(options & kRemoveAtRestartOnFailure)) return false;
    options |= kRemoveAtRestart;
  }
}

bool MoveFileWithOptions(const String& source, const String& target, unsigned options) {
  if (source.IsEmpty() || target.IsEmpty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!FileExists(source)) return false;
  if (source == target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return true;
  }
  if ((options & kMoveRefuseReadOnlyTarget) && IsReadOnly(target)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // Names that differ only in letter case are one file: there is no other target to clear. A
  // replacement at restart leaves the old file in place until then.
  if (source.Compare(target, Case::kIgnore) != 0) {
    const bool now = !(options & kMoveAtRestart);
    if (options & kMoveOnlyOverExisting) {
      if (!FileExists(target)) return false;
      if (now) RemoveFile(target, 0);
    } else if (!(options & kMoveNeverReplace)) {
      if (now) RemoveFile(target, 0);
    } else if (FileExists(target)) {
      return false;
    }
  }
  // A chain that could not be made fails the move now, or the replacement at restart.
  if (options & kMoveCreateDirectory) (void)CreateDirectoryChain(DirectoryPart(target));
  if (!(options & kMoveAtRestart)) return MoveFileA(source.c_str(), target.c_str()) != 0;

  if (ScheduleWithMoveFileEx(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return true;
  }
  if (Support().NtFamily) {
    const DWORD error = GetLastError();
    if (!WininitPresent()) {
      SetLastError(error);
      return false;
    }
  }
  return AddWininitRename(ShortPath(target), ShortPath(source));
}

bool ReplaceFileNow(const String& source, const String& target) {
  const DelayedOperationSupport& support = Support();
  if (support.NtFamily && support.MoveFileExEntry) {
    return support.MoveFileExEntry(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  return MoveFileWithOptions(source, target, 0);
}

bool AddWininitRename(const String& target, const String& source) {
  return AddRenameLine(JoinPath(WindowsDirectory(), "wininit.ini"), target, source);
}

bool AddRenameLine(const String& ini_path, const String& target, const String& source) {
  SetLastError(0);
  if (target.IsEmpty() || source.IsEmpty()) return false;
  DiskFile file;
  if (file.Open(ini_path, OpenAlways) != FileOk) return false;
  String text;
  if (!file.ReadAll(text)) return false;
  String line = target;
  line += '=';
  line += source;
  const int header = text.Find("[rename]", 0, kFindIgnoreCase);
  if (header < 0) {
    text.EnsureTrailingLineEnd();
    text += "[rename]\r\n";
    text += line;
  } else {
    // The newest line goes directly under the header, before the older ones.
    text.Insert(header + 8, (String("\r\n") + line).c_str());
  }
  return file.Seek(0) && file.Write(text.c_str(), text.Length()) && file.SetEnd();
}

bool RemoveDirectoryTree(const String& directory, unsigned options) {
  // The short texts are drive roots or drive-relative names; the rest are judged by what they
  // name, not by how they are spelled.
  if (directory.Length() <= 3 || NamesRootOrNothing(directory) ||
      NamesSameDirectory(directory, WindowsDirectory())) {
    return false;
  }
  DWORD error = 0;
  bool failed = false;
  auto note_failure = [&] {
    error = GetLastError();
    failed = true;
  };
  // A junction or symbolic link is removed as the link it is; what it points to stays.
  if (!IsReparsePoint(GetFileAttributesA(directory.c_str()))) {
    FileFinder finder;
    FileInfo entry;
    for (bool found = finder.FindFirst(JoinPath(directory, "*.*"), entry); found;
         found = finder.FindNext(entry)) {
      const String path = JoinPath(directory, entry.Name);
      const bool is_directory = (entry.Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      bool removed;
      if (is_directory && IsReparsePoint(entry.Attributes)) {
        removed = RemoveDirectoryPath(path);
      } else if (is_directory) {
        removed = RemoveDirectoryTree(path, options);
      } else {
        removed = RemoveFile(path, options);
      }
      if (!removed) note_failure();
    }
  }
  if (!RemoveDirectoryPath(directory)) note_failure();
  SetLastError(error);
  return !failed;
}

}  // namespace qelu
