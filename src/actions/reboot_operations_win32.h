#pragma once
// Deleting and moving files now or at the next start of Windows and removing whole directory
// trees. The NT family schedules delayed operations with MoveFileExA; the 9x
// family (and NT without a working MoveFileExA but with "wininit.exe") through the "[rename]"
// section of "wininit.ini" in the Windows directory.
#include <windows.h>

#include "core/string.h"

namespace qelu {

// Options of RemoveFile.
enum RemoveFileOptions : unsigned {
  kRemoveKeepReadOnly = 0x1,         // do not clear the read-only attribute first
  kRemoveAtRestart = 0x2,            // delete at the next start instead of now
  kRemoveAtRestartOnFailure = 0x10,  // when deleting now fails, delete at the next start
  kRemoveToRecycleBin = 0x80,
};

// Options of MoveFileWithOptions.
enum MoveFileOptions : unsigned {
  kMoveOnlyOverExisting = 0x1,       // fail when the target does not exist
  kMoveNeverReplace = 0x2,           // fail when the target exists
  kMoveCreateDirectory = 0x4,        // create the target's directory chain first
  kMoveAtRestart = 0x8,              // the target is replaced at the next start, not now
  kMoveRefuseReadOnlyTarget = 0x40,  // ERROR_ACCESS_DENIED for a read-only target
};

bool RemoveFile(const String& path, unsigned options);
// Sets the last error as the platform or the checks leave it.
bool MoveFileWithOptions(const String& source, const String& target, unsigned options);
// Puts source in target's place now: in one step where the system can (the NT family's
// MoveFileExA), else by removing target first. Sets the last error of a failure.
bool ReplaceFileNow(const String& source, const String& target);
// Schedules "target=source" in the wininit.ini of the Windows directory; the target "NUL" deletes
// the source.
bool AddWininitRename(const String& target, const String& source);
// The same on the ini file at ini_path.
bool AddRenameLine(const String& ini_path, const String& target, const String& source);
// Deletes directory with everything in it, handing options to RemoveFile for each file. A drive
// root and the Windows directory are refused however they are spelled, and a junction or other
// reparse point is removed as a link without entering it.
bool RemoveDirectoryTree(const String& directory, unsigned options);
// What the delayed operations may use on this system, resolved once at start.
using MoveFileExFunction = BOOL(WINAPI*)(LPCSTR existing, LPCSTR target, DWORD flags);
struct DelayedOperationSupport {
  bool NtFamily;                       // GetVersionExA reports VER_PLATFORM_WIN32_NT
  MoveFileExFunction MoveFileExEntry;  // null when kernel32 has no MoveFileExA
};
// What this system offers, unless the seams play another system (core/seams.h).
DelayedOperationSupport GetDelayedOperationSupport();

}  // namespace qelu
