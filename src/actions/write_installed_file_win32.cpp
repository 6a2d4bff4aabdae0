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

// One attempt: open for replacing, write everything, close. The error of a failure is taken where
// it happened, before closing can touch it.
bool WriteOnce(const String& path, const void* content, int size, DWORD& error) {
  DiskFile file;
  if (file.Open(path, kOpenForReplacing) == FileOk && file.Write(content, size)) return true;
  error = GetLastError();
  return false;
}

void ApplyTimeAndAttributes(const String& path, const DateTime& file_time, uint32_t attributes) {
  if (file_time.Month != 0 && file_time.Hour >= 0) {
    DiskFile file;
    // A file that was written but whose time cannot be set still counts as installed.
    if (file.Open(path, kOpenForUpdating) == FileOk) {
      (void)file.SetCreationTime(file_time);
      (void)file.SetLastWriteTime(file_time);
    }
  }
  if (attributes != kKeepAttributes) (void)ChangeAttributes(path, attributes, kRecordAttributes);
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
    if (!WriteOnce(path, content, size, error)) {
      if (attempt == 1 && Has(run.ProductFlags, kFlagClearBlockingAttributes)) {
        (void)ClearAttributes(path, kBlockingAttributes);
      }
      continue;
    }
    if (!Has(run.ProductFlags, kFlagVerifyWrites) || FileEqualsMemory(path, content, size)) {
      ApplyTimeAndAttributes(path, file_time, attributes);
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
