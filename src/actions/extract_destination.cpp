/*
 * Turns a file record into the path it is written to and, for shared kinds, into the text of its
 * shared-file list entry. ResolveFileDestination chooses, in this order: an override containing a
 * backslash, then the uninstall folder when the record's flag asks for it, then the directory that
 * KindDirectory maps the kind to. An override without a backslash only renames the record before
 * that choice.
 */
#include "actions/extract_destination.h"

#include "actions/file_phase_lists.h"
#include "core/path.h"

namespace qelu {
namespace {

// The directory that kind names, or null for a kind that names none.
const String* KindDirectory(int32_t kind, const FilePhaseDirectories& directories) {
  // As the tests show, kinds 0, 5 and 9 map to InstallDir and 6 to 8 to SystemDir, while 2, 3 and
  // out-of-range kinds map to none.
  switch (kind) {
    case kDestinationInstallDir:
    case kDestinationStartupShortcut:
    case kDestinationInstallDirVersioned:
      return &directories.InstallDir;
    case kDestinationSharedDir:
      return &directories.SharedDir;
    case kDestinationFonts:
      return &directories.FontDir;
    case kDestinationSystemVersioned:
    case kDestinationSystemComServer:
    case kDestinationSystemTypeLibrary:
      return &directories.SystemDir;
    default:
      return nullptr;
  }
}

}  // namespace

ArchiveCode ResolveFileDestination(FileRecord& record, const FilePhaseDirectories& directories,
                                   ExpandVariablesFunction expand, FileDestination* destination) {
  *destination = FileDestination();
  String override_path = record.DestinationOverride;
  // A bare name such as "lib.dll" becomes FileName and the override is cleared, so the uninstall
  // folder or the kind's directory receives the new name.
  if (!override_path.IsEmpty() && override_path.FindChar('\\') < 0) {
    record.FileName = override_path;
    override_path.Clear();
  }

  if (!override_path.IsEmpty()) {
    // A failed environment step leaves the variables replaced; the path is still used.
    (void)expand(override_path);
    // Only the shared kind resolves against SharedDir; every other kind, even one naming no
    // directory, resolves against InstallDir, so an override never hits the corrupt-kind return.
    MakeAbsolute(override_path, record.DestinationKind == kDestinationSharedDir
                                    ? directories.SharedDir
                                    : directories.InstallDir);
    // A trailing backslash names a folder and gets the record's file name part: "%SystemDir%\"
    // with "sub\x.dll" gives system32\x.dll.
    if (override_path.LastIs('\\')) override_path.Append(FileNamePart(record.FileName));
    destination->Path = override_path;
    destination->CreateDirectories = true;
  } else if (record.FileFlags & kFileToUninstallDir) {
    destination->Path = JoinPath(directories.UninstallDir, record.FileName);
  } else {
    const String* directory = KindDirectory(record.DestinationKind, directories);
    if (directory == nullptr) return ArchiveCode::kCorruptDestinationKind;
    destination->Path = JoinPath(*directory, record.FileName);
    destination->CreateDirectories = true;
  }
  return ArchiveCode::kOk;
}

// Only kinds 1, 6, 7 and 8 are listed, and '\0' stands for no marker.
bool SharedFileEntry(int32_t kind, uint32_t file_flags, const String& path, String* entry) {
  const bool permanent = (file_flags & kFilePermanent) != 0;
  char marker;
  switch (kind) {
    case kDestinationSystemVersioned:
      marker = kSharedKeepMarker;
      break;
    case kDestinationSharedDir:
      marker = permanent ? kSharedKeepMarker : '\0';
      break;
    case kDestinationSystemComServer:
      marker = permanent ? kSharedKeepMarker : kSharedComServerMarker;
      break;
    case kDestinationSystemTypeLibrary:
      marker = permanent ? kSharedKeepMarker : kSharedTypeLibraryMarker;
      break;
    default:
      return false;
  }
  *entry = path;
  if (marker != '\0') entry->Append(marker);
  return true;
}

}  // namespace qelu
