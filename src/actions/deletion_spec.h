#pragma once
// The text side of a deletion list entry: the patterns that its text names, whether a
// file that one of them matched goes by its date or size, and which subdirectories a recursive
// pattern may enter. The directory walk itself is in deletion_lists_win32.h.
#include <cstdint>

#include "archive/archive_settings.h"
#include "core/containers.h"
#include "core/date_time.h"
#include "core/string.h"

namespace qelu {

// DeletionOptions: a file that cannot be deleted now is deleted at the next start.
inline constexpr uint32_t kDeleteAtRestartOnFailure = 0x2;

// Directory-entry attributes as the platform's find functions report them.
inline constexpr uint32_t kAttributeDirectory = 0x10;
inline constexpr uint32_t kAttributeReparsePoint = 0x400;

struct DeletionPattern {
  String Pattern;          // absolute; the last component may hold '*' and '?'
  bool Recursive = false;  // the last component is looked for in every subdirectory too
};

QELU_TYPE_NAME(DeletionPattern);

// The patterns of a deletion list text whose directory variables are already expanded, in the order
// written. Lines hold file patterns separated by ';'; a bare name takes the directory of the
// line's first file pattern, and default_directory (absolute) stands in for a line without one
// and resolves a relative one. Empty file patterns and those that stay relative are left out.
Vector<DeletionPattern> ParseFileSpecification(const String& text, const String& default_directory);

enum class DeletionVerdict { kDelete, kKeep, kInvalidDate };

// Whether a matching file goes under the entry's Condition, given its local last-write time and
// its size. kInvalidDate when the condition compares dates and ConditionValue holds none.
DeletionVerdict JudgeDeletion(const FileDeletion& entry, const DateTime& last_write, uint64_t size);

// Whether a recursive walk enters a directory entry: never a junction or symbolic link, which
// leads out of the tree being walked (or back into it without end).
bool IsDirectoryToDescend(uint32_t attributes);

}  // namespace qelu
