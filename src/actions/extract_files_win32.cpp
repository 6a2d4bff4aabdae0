/*
 * Installs the archive's file records in order. Each record is read, resolved to a target, entered
 * into the shared lists, weighed by DecideOverwrite against any existing file, then written along
 * with its shortcut, directory and removal entries. Results go to FilePhaseLists for later phases
 * and to the Run, which gathers removals, log text and failure reports. A corrupt record ends the
 * phase with its code, while a failed directory or write only skips that record.
 */
#include "actions/extract_files_win32.h"

#include <windows.h>

#include "actions/extract_overwrite.h"
#include "actions/write_installed_file_win32.h"
#include "archive/archive_settings.h"
#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/string_ids.h"
#include "core/version_resource_win32.h"
#include "desktop/directory_variables_win32.h"
#include "ui/progress_dialog_win32.h"

namespace qelu {
namespace {

// Record i of count shows i*40/count+45 percent; record 9 of 10 gives 81.
constexpr int kFirstPercent = 45;
constexpr int kPercentSpan = 40;
constexpr int kDonePercent = 87;

void PumpBetweenRecords() { (void)PumpMessages(); }

// Lists shared files, COM servers and type libraries; done for skipped files too, since a file
// already in place is still counted and registered.
void ListSharedFile(const FileRecord& record, const String& path, FilePhaseLists& lists) {
  // These two kinds go into their registration lists as the plain path and also into the shared
  // list with a marker.
  if (record.DestinationKind == kDestinationSystemComServer) lists.ComServerList.Add(path);
  if (record.DestinationKind == kDestinationSystemTypeLibrary) lists.TypeLibraryList.Add(path);
  String entry;
  if (SharedFileEntry(record.DestinationKind, record.FileFlags, path, &entry)) {
    lists.SharedFileList.Add(entry);
  }
}

// Reads from disk only what the kind needs: the existing version only for version-comparing kinds
// with a non-blank packed version, and the time only for date-comparing kinds. Neither is read
// when no target exists.
OverwriteFacts FactsOf(const FileRecord& record, const String& path) {
  OverwriteFacts facts;
  facts.Kind = record.DestinationKind;
  facts.FileFlags = record.FileFlags;
  facts.TargetExists = FileExists(path);
  facts.PackedVersion = record.VersionText;
  facts.PackedTime = record.FileTime;
  if (!facts.TargetExists) return facts;
  if (ComparesVersion(facts.Kind) && !facts.PackedVersion.IsBlank()) {
    facts.ExistingVersion = FileVersionText(path, true);
  }
  if (ComparesDate(facts.Kind)) {
    facts.ExistingTimeKnown = LastWriteTimeOf(path, facts.ExistingTime);
  }
  return facts;
}

void AddShortcut(const FileRecord& record, const String& path, FilePhaseLists& lists) {
  // Every startup-kind file gets a shortcut; an InstallDir-kind file gets one only if it asks for
  // a desktop or start-menu shortcut.
  const bool startup = record.DestinationKind == kDestinationStartupShortcut;
  const uint32_t flags = record.FileFlags;
  if (!startup && !(record.DestinationKind == kDestinationInstallDir &&
                    (flags & (kFileDesktopShortcut | kFileStartMenuShortcut)))) {
    return;
  }
  ShortcutSpec& shortcut = lists.Shortcuts.AddNew();
  shortcut.OnDesktop = (flags & kFileDesktopShortcut) != 0;
  shortcut.InStartMenu = (flags & kFileStartMenuShortcut) != 0;
  shortcut.InStartup = startup;
  shortcut.KeepOnUninstall = (flags & kFilePermanent) != 0;
  shortcut.ExpandTarget = false;
  shortcut.Target = path;
  // VersionText also gives a font its face name in InstallFont.
  shortcut.Name = record.VersionText;
  shortcut.Icon = record.ShortcutIcon;
  shortcut.Arguments = record.ShortcutArguments;
  shortcut.WorkingDir = record.ShortcutWorkingDir;
}

// Creates the target's directory where it is not InstallDir itself; false, with the paragraph in
// the failure report, when that fails.
bool PrepareDirectory(Run& run, const String& path, bool listed) {
  const String directory = DirectoryPart(path);
  // Compared case-insensitively, so the install folder itself is neither created here nor listed.
  if (directory.Compare(run.InstallDir, Case::kIgnore) == 0) return true;
  if (!CreateDirectoryChain(directory)) {
    const String error = LastErrorText();
    ReportFailure(run, "%s %s\r\n%s\r\nNot installed: %s\r\n\r\n",
                  {LocalizedText(kCreateFailureLeadIn), directory, error, path});
    return false;
  }
  // Listed only after the chain exists, and only when the file is listed too.
  if (listed) run.Removals.Add(directory, UninstallEntryKind::Directory);
  return true;
}

void InstallFont(const FileRecord& record, FontSteps* fonts, FilePhaseLists& lists) {
  if (fonts) fonts->InstallFont(record.VersionText, record.FileName);
  // Only non-permanent fonts enter ProductFonts as quoted face and file pairs. FontsChanged is set
  // for each, so one broadcast follows the last record.
  if (!(record.FileFlags & kFilePermanent)) {
    lists.ProductFonts.AppendFormat("\"%s\" \"%s\" ", record.VersionText.c_str(),
                                    record.FileName.c_str());
  }
  lists.FontsChanged = true;
}

// One record after it was read: everything from its target to its progress line.
ArchiveCode InstallRecord(Run& run, FilePhaseInput& input, FileRecord& record,
                          FilePhaseLists& lists) {
  FileDestination destination;
  const ArchiveCode resolved =
      ResolveFileDestination(record, input.Directories, ExpandDirectoryVariables, &destination);
  if (resolved != ArchiveCode::kOk) return resolved;
  const String& path = destination.Path;
  ListSharedFile(record, path, lists);

  const OverwriteDecision decision = DecideOverwrite(FactsOf(record, path));
  if (decision.LogLine) {
    run.InstallLog.Append(path);
    run.InstallLog.Append(decision.LogLine);
  }
  if (decision.ListKeptFile) run.Removals.Add(path, UninstallEntryKind::File);
  // A record DecideOverwrite does not write ends here with kOk, after its log line and kept-file
  // entry.
  if (!decision.Write) return ArchiveCode::kOk;

  AddShortcut(record, path, lists);
  // With the whole InstallDir removed at uninstall, its files and folders need no lines.
  const bool listed = !Has(run.ProductFlags, kFlagUninstallWholeInstallDir) &&
                      !(record.FileFlags & kFilePermanent) &&
                      IsProductFileKind(record.DestinationKind);
  // A directory that cannot be created skips this record; the phase goes on.
  if (destination.CreateDirectories && !PrepareDirectory(run, path, listed)) {
    return ArchiveCode::kOk;
  }
  // Listed before the write, so that a file that then fails to be written is still removed.
  if (listed) run.Removals.Add(path, UninstallEntryKind::File);

  const WriteOutcome outcome = WriteInstalledFile(
      run, path, record.Content, static_cast<int>(record.ContentSize), record.FileTime,
      run.FailureReport, record.FileAttributes, decision.ExistedBefore);
  // Only a negative size ends the phase as corrupt. Any other outcome but kWritten skips the font,
  // progress and log steps.
  if (outcome == WriteOutcome::kNegativeSize) return ArchiveCode::kCorruptNegativeContentSize;
  if (outcome != WriteOutcome::kWritten) return ArchiveCode::kOk;

  if (record.DestinationKind == kDestinationFonts) InstallFont(record, input.Fonts, lists);
  const String line = String::Formatted("%s -> %s", record.FileName.c_str(), path.c_str());
  (void)ShowProgressLine(run, line);
  if (Has(run.ProductFlags, kFlagLogEveryFile)) {
    run.InstallLog.Append(line);
    run.InstallLog.Append("\r\n");
  }
  return ArchiveCode::kOk;
}

}  // namespace

FilePhaseDirectories DirectoriesFromVariables() {
  DirectoryVariables& variables = SystemDirectoryVariables();
  FilePhaseDirectories directories;
  directories.InstallDir = variables.InstallDir();
  directories.SharedDir = variables.SharedDir();
  directories.FontDir = variables.FontDir();
  directories.SystemDir = variables.SystemDir();
  directories.UninstallDir = variables.UninstallDir();
  return directories;
}

ArchiveCode ExtractFiles(Run& run, FilePhaseInput& input, FilePhaseLists& lists) {
  // With FileCount 0 the loop never divides, and only the final percent is set.
  const int count = input.Header->FileCount;
  for (int i = 0; i < count; ++i) {
    (void)SetProgressPercent(run,
                             static_cast<int>(int64_t{i} * kPercentSpan / count + kFirstPercent));
    FileRecord record;
    const ArchiveCode read =
        ReadFileRecord(*input.Header, i, input.Records, &record, PumpBetweenRecords);
    if (read != ArchiveCode::kOk) return read;
    const ArchiveCode installed = InstallRecord(run, input, record, lists);
    if (installed != ArchiveCode::kOk) return installed;
  }
  // One broadcast for all fonts, and only when a fonts object was given.
  if (lists.FontsChanged && input.Fonts) input.Fonts->BroadcastFontChange();
  (void)SetProgressPercent(run, kDonePercent);
  return ArchiveCode::kOk;
}

}  // namespace qelu
