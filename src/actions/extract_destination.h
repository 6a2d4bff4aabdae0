#pragma once
// Where a file record goes, and the entry it makes in the shared-file list. Pure path text: the
// directory variables are expanded by a function handed in.
#include <cstdint>

#include "archive/archive_codes.h"
#include "archive/file_record.h"
#include "core/string.h"

namespace qelu {

// The directories of this run that the destination kinds name (no trailing backslash except on a
// bare root).
struct FilePhaseDirectories {
  String InstallDir;
  String SharedDir;
  String FontDir;
  String SystemDir;
  String UninstallDir;
};

struct FileDestination {
  String Path;
  // Missing directories on the way are created (not for files of the uninstall folder, which the
  // installation makes itself).
  bool CreateDirectories = false;
};

// Replaces the directory variables (and then environment variables) in a text.
using ExpandVariablesFunction = bool (*)(String& text);

// Resolves the target of record. An override without a backslash is a new name: it replaces
// record.FileName. Returns kCorruptDestinationKind when the directory is to come from a kind that
// names none.
ArchiveCode ResolveFileDestination(FileRecord& record, const FilePhaseDirectories& directories,
                                   ExpandVariablesFunction expand, FileDestination* destination);

// The shared-file list entry for a file of kind at path: the path followed by the marker that
// tells the uninstaller what to do at count 0. False for a kind that is no shared file.
bool SharedFileEntry(int32_t kind, uint32_t file_flags, const String& path, String* entry);

}  // namespace qelu
