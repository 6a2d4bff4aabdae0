#include "actions/deletion_lists_win32.h"

#include <windows.h>

#include "actions/deletion_spec.h"
#include "actions/reboot_operations_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "desktop/directory_variables_win32.h"

namespace qelu {
namespace {

// Read-only, hidden and system: what may keep a file from being deleted.
constexpr DWORD kBlockingAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
static_assert(kAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY &&
              kAttributeReparsePoint == FILE_ATTRIBUTE_REPARSE_POINT);
// Paths found by one file pattern; more only lengthen the chains.
constexpr int kSeenPathBuckets = 4093;

void CollectMatchingFiles(const String& pattern, bool recursive, MatchingFiles& found) {
  (void)PumpMessages();
  FileFinder finder;
  FileInfo entry;
  for (bool more = finder.FindFirst(pattern, entry); more; more = finder.FindNext(entry)) {
    if (entry.Attributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    found.Paths.Add(JoinPath(finder.Directory(), entry.Name));
    found.TotalSize += entry.Size;
  }
  if (!recursive) return;
  const String directory = DirectoryPart(pattern);
  const String name = FileNamePart(pattern);
  // Listed before the walk goes down, so that only one search is open per level.
  Vector<String> subdirectories;
  for (bool more = finder.FindFirst(JoinPath(directory, "*.*"), entry); more;
       more = finder.FindNext(entry)) {
    if (IsDirectoryToDescend(entry.Attributes)) {
      subdirectories.Add(JoinPath(directory, entry.Name));
    }
  }
  for (const String& subdirectory : subdirectories) {
    CollectMatchingFiles(JoinPath(subdirectory, name), true, found);
  }
}

// Deletes one file that met its entry's condition and logs the outcome.
void DeleteListedFile(Run& run, const String& path, uint32_t options) {
  (void)ClearAttributes(path, kBlockingAttributes);
  if (RemoveFile(path, 0)) {
    run.InstallLog.AppendFormat("Deleted file: %s\r\n", path.c_str());
    return;
  }
  const String error = LastErrorText();
  if (!(options & kDeleteAtRestartOnFailure)) {
    run.InstallLog.AppendFormat("Failed to delete file '%s': %s\r\n", path.c_str(), error.c_str());
    return;
  }
  run.InstallLog.AppendFormat("File '%s' will be deleted after rebooting: %s\r\n", path.c_str(),
                              error.c_str());
  if (RemoveFile(path, kRemoveAtRestart)) {
    run.ProductFlags |= kFlagRestartRequired;
    return;
  }
  ReportFailure(run, "Failed to register '%s' for deletion: %s\r\n", {path, LastErrorText()});
}

}  // namespace

MatchingFiles FindMatchingFiles(const String& pattern, bool recursive) {
  MatchingFiles found;
  CollectMatchingFiles(pattern, recursive, found);
  return found;
}

Vector<String> ExpandFileSpecification(const String& text, const String& default_directory) {
  String directory = default_directory;
  (void)MakeAbsolute(directory, CurrentDirectory());
  Vector<String> paths;
  HashMap<bool, String> seen;
  seen.Reset(kSeenPathBuckets);
  for (const DeletionPattern& pattern : ParseFileSpecification(text, directory)) {
    MatchingFiles found = FindMatchingFiles(pattern.Pattern, pattern.Recursive);
    for (String& path : found.Paths) {
      String key = path;
      key.Uppercase();
      if (seen.Set(key, true)) paths.Add(std::move(path));
    }
  }
  return paths;
}

ArchiveCode RunDeletionLists(Run& run, const Vector<FileDeletion>& entries) {
  for (const FileDeletion& entry : entries) {
    String text = entry.Specification;
    // A failed environment step leaves the directory variables replaced; the text is used so.
    (void)ExpandDirectoryVariables(text);
    for (const String& path : ExpandFileSpecification(text, run.InstallDir)) {
      // An earlier entry, or an earlier path of this one, may have taken the file already.
      FileInfo info;
      if (!FindFileInfo(path, info)) continue;
      switch (JudgeDeletion(entry, info.LastWriteTime, info.Size)) {
        case DeletionVerdict::kInvalidDate:
          return ArchiveCode::kCorruptDeletionDate;
        case DeletionVerdict::kKeep:
          continue;
        case DeletionVerdict::kDelete:
          DeleteListedFile(run, path, entry.DeletionOptions);
          break;
      }
    }
  }
  return ArchiveCode::kOk;
}

}  // namespace qelu
