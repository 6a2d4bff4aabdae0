#include "actions/write_installed_file_win32.h"

#include <windows.h>

#include "actions/reboot_operations_win32.h"
#include "archive/archive_settings.h"
#include "core/disk_file_win32.h"
#include "core/fatal.h"
#include "core/file_system_win32.h"
#include "core/string_ids.h"

namespace qelu {
namespace {

constexpr int kWriteAttempts = 3;
// Read-only, hidden and system: what keeps a file from being opened for writing.
constexpr DWORD kBlockingAttributes = 0x7;
// Read-only, hidden, system, archive, temporary and offline: what a record may set on its file.
constexpr DWORD kRecordAttributes = 0x1127;

// Fills the open file with content and gives it the packed time, on the handle that wrote it.
// The error of a failure is taken where it happened, before closing can touch it.
bool Fill(DiskFile& file, const void* content, int size, const DateTime& file_time, DWORD& error) {
  if (!file.Write(content, size)) {
    error = GetLastError();
    return false;
  }
  // A file that was written but whose time cannot be set still counts as installed.
  if (file_time.Month != 0 && file_time.Hour >= 0) {
    (void)file.SetCreationTime(file_time);
    (void)file.SetLastWriteTime(file_time);
  }
  return true;
}

// Where an attempt writes. A file on disk that is there keeps its content until the new one is
// whole, so a write that fails (a full disk) loses nothing: the content goes into a file beside it
// that then takes its place. A new file that cannot be completed is removed again, so that no
// cut-short file stays behind. A device (NUL) is written in place.
enum class Placement { kNew, kBeside, kDevice, kRefused };

// What opening path for replacing would refuse is refused here without touching its content: a
// file in use, and a read-only, hidden or system one, as those refuse to be overwritten.
Placement ChoosePlacement(const String& path, DWORD& error) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Placement::kNew;
  if (attributes & kBlockingAttributes) {
    error = ERROR_ACCESS_DENIED;
    return Placement::kRefused;
  }
  DiskFile target;
  if (target.Open(path, OpenExisting) != FileOk) {
    error = GetLastError();
    return Placement::kRefused;
  }
  return GetFileType(target.Handle()) == FILE_TYPE_DISK ? Placement::kBeside : Placement::kDevice;
}

bool WriteOnce(const String& path, const void* content, int size, const DateTime& file_time,
               DWORD& error) {
  const Placement placement = ChoosePlacement(path, error);
  if (placement == Placement::kRefused) return false;
  const bool beside = placement == Placement::kBeside;
  DiskFile file;
  if (file.Open(path, beside ? TempBesideFile : kOpenForReplacing) != FileOk) {
    error = GetLastError();
    return false;
  }
  const String written = file.Name();
  const bool filled = Fill(file, content, size, file_time, error);
  file.Close();
  if (filled && (!beside || ReplaceFileNow(written, path))) return true;
  if (filled) error = GetLastError();
  if (placement != Placement::kDevice) (void)DeleteFileA(written.c_str());
  return false;
}

// Schedules the content to replace path at the next start; appends what happened to text and
// returns whether the replacement was registered.
bool RegisterReplacement(Run& run, const String& path, const void* content, int size,
                         String& text) {
  String temporary;
  if (!WriteTemporaryFile(content, size, temporary)) {
    const DWORD error = GetLastError();
    // A temporary file that was made but not filled would stay behind for nothing.
    if (!temporary.IsEmpty()) (void)RemoveFile(temporary, 0);
    text.AppendFormat(
        "Failed to register '%s' for replacement because no temporary file could be "
        "created.\r\n%s\r\n",
        path.c_str(), SystemErrorText(error).c_str());
    return false;
  }
  temporary = ShortPath(temporary);
  SetLastError(0);
  if (MoveFileWithOptions(temporary, path, kMoveAtRestart)) {
    run.ProductFlags |= kFlagRestartRequired;
    text.AppendFormat(
        "\"%s\" has been successfully registered for replacement.\r\nTemporary file is "
        "\"%s\"\r\nReboot will be required.\r\n\r\n",
        path.c_str(), temporary.c_str());
    return true;
  }
  const DWORD error = GetLastError();
  text.AppendFormat("Failed to register '%s' for replacement with temporary file '%s'\r\n%s\r\n",
                    path.c_str(), temporary.c_str(), SystemErrorText(error).c_str());
  (void)RemoveFile(temporary, 0);
  return false;
}

}  // namespace

WriteOutcome WriteInstalledFile(Run& run, const String& path, const void* content, int size,
                                const DateTime& file_time, String& report, uint32_t attributes,
                                bool existed_before) {
  if (size < 0) return WriteOutcome::kNegativeSize;
  DWORD error = 0;
  for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
    if (!WriteOnce(path, content, size, file_time, error)) {
      if (attempt == 1 && Has(run.ProductFlags, kFlagClearBlockingAttributes)) {
        (void)ClearAttributes(path, kBlockingAttributes);
      }
      continue;
    }
    if (!Has(run.ProductFlags, kFlagVerifyWrites) || FileEqualsMemory(path, content, size)) {
      if (attributes != kKeepAttributes) {
        (void)ChangeAttributes(path, attributes, kRecordAttributes);
      }
      return WriteOutcome::kWritten;
    }
    if (attempt == kWriteAttempts) {
      // The file is there but not as packed: no system error explains that.
      SetLastError(0);
      AppendFailureReport(report, path.c_str());
      return WriteOutcome::kNotWritten;
    }
  }

  String text;
  text.AppendFormat("\r\n%s %s\r\n", LocalizedText(kWriteFailureLeadIn).c_str(), path.c_str());
  const String error_text = SystemErrorText(error);
  if (!error_text.IsEmpty()) text.AppendFormat("%s\r\n", error_text.c_str());
  String* destination = &report;
  if ((existed_before || Has(run.ProductFlags, kFlagReplaceMissingAtRestart)) &&
      RegisterReplacement(run, path, content, size, text)) {
    destination = &run.InstallLog;
  }
  destination->Append(text);
  return WriteOutcome::kNotWritten;
}

}  // namespace qelu
