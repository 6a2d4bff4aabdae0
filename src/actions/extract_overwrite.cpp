#include "actions/extract_overwrite.h"

#include "archive/file_record.h"

namespace qelu {
namespace {

OverwriteDecision Keep(const char* log_line, bool list_kept_file) {
  OverwriteDecision decision;
  decision.LogLine = log_line;
  decision.ListKeptFile = list_kept_file;
  return decision;
}

}  // namespace

bool IsProductFileKind(int32_t kind) {
  return kind == kDestinationInstallDir || kind == kDestinationStartupShortcut ||
         kind == kDestinationInstallDirVersioned;
}

bool ComparesVersion(int32_t kind) {
  return kind >= kDestinationSystemVersioned && kind <= kDestinationInstallDirVersioned;
}

bool ComparesDate(int32_t kind) {
  return kind == kDestinationSharedDir || kind == kDestinationFonts || ComparesVersion(kind);
}

OverwriteDecision DecideOverwrite(const OverwriteFacts& facts) {
  const bool exists = facts.TargetExists;
  const bool permanent = (facts.FileFlags & kFilePermanent) != 0;
  switch (facts.FileFlags & kFileConditionMask) {
    case kFileConditionNever:
      return Keep(nullptr, false);
    case kFileConditionIfExists:
      if (!exists) return Keep(nullptr, false);
      break;
    case kFileConditionIfMissing:
      // A file that an earlier installation of the product left is still the product's.
      if (exists) return Keep(nullptr, !permanent && IsProductFileKind(facts.Kind));
      break;
    default:
      break;
  }

  OverwriteDecision decision;
  decision.Write = true;
  // Only a compared file counts as there before, so only it is replaced at the next start when it
  // is in use: a file of kind 0 or 5 that cannot be written is reported as not installed, which is
  // better than a restart that nobody asked for.
  if (!exists || !ComparesDate(facts.Kind)) return decision;
  decision.ExistedBefore = true;

  const DateTime& packed = facts.PackedTime;
  const bool existing_not_earlier =
      facts.ExistingTimeKnown && CompareDateTimes(facts.ExistingTime, packed) >= 0;
  if (!ComparesVersion(facts.Kind)) {
    const bool packed_complete = packed.Month != 0 && packed.Hour >= 0;
    if (packed_complete && existing_not_earlier) return Keep(kUpToDateLine, false);
    decision.LogLine = kOutOfDateLine;
    return decision;
  }

  const bool list_kept = facts.Kind == kDestinationInstallDirVersioned && !permanent;
  if (!facts.PackedVersion.IsBlank() && !facts.ExistingVersion.IsBlank() &&
      CompareVersions(facts.PackedVersion.c_str(), facts.ExistingVersion.c_str()) <= 0) {
    return Keep(kVersionNotNewerLine, list_kept);
  }
  if (existing_not_earlier) return Keep(kDateNotNewerLine, list_kept);
  decision.LogLine = kOutOfDateLine;
  return decision;
}

}  // namespace qelu
