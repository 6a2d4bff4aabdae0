#pragma once
// The deletion lists of an installation: before the first file of the archive is written, the
// files that an earlier version or another product left behind are deleted, now or at the next
// start of Windows, by path, wildcard pattern, date and size. Everything done goes into the
// install log.
#include <cstdint>

#include "archive/archive_codes.h"
#include "archive/archive_settings.h"
#include "core/containers.h"
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

struct MatchingFiles {
  Vector<String> Paths;
  uint64_t TotalSize = 0;
};

// The files (never directories) that pattern matches, as the pattern's directory joined with each
// name; recursive adds, subdirectory by subdirectory in the order found, the matches of the
// pattern's last component below. Junctions and symbolic links are not entered.
MatchingFiles FindMatchingFiles(const String& pattern, bool recursive);

// The files that a specification text names (see ParseFileSpecification), each once whatever its
// letter case, in the order found. A relative default_directory is taken from the current
// directory.
Vector<String> ExpandFileSpecification(const String& text, const String& default_directory);

// Works through entries in order, deleting the files that each names and whose date or size
// meets its condition, and writing what happened into the run's InstallLog (a failed
// registration for the next start into its FailureReport). A file deleted at the next start sets
// kFlagRestartRequired. Returns kOk, or kCorruptDeletionDate when a file matched a date condition
// whose value holds no date; the installation then ends.
ArchiveCode RunDeletionLists(Run& run, const Vector<FileDeletion>& entries);

}  // namespace qelu
