#pragma once
// Whether a packed file may take the place of what lies at its target: first the install condition
// of its flags, then, by destination kind, a comparison of versions and dates with the file already
// there. A function of facts that the caller gathered, so every road is decided without a disk.
#include <cstdint>

#include "core/date_time.h"
#include "core/string.h"

namespace qelu {

// What the caller knows about the packed file and its target.
struct OverwriteFacts {
  int32_t Kind = 0;  // DestinationKind
  uint32_t FileFlags = 0;
  bool TargetExists = false;  // the existence probe, which counts a locked file as existing
  String PackedVersion;       // VersionText
  // The existing file's normalised "FileVersion"; blank when it has none or was not asked for.
  String ExistingVersion;
  DateTime PackedTime;  // FileTime
  // The existing file's last-write time as local time, when it could be read.
  bool ExistingTimeKnown = false;
  DateTime ExistingTime;
};

// The kinds whose files belong to the product itself (0, 5 and 9): the uninstaller removes them
// one by one, with the folders made for them.
bool IsProductFileKind(int32_t kind);

// Whether the decision looks at the existing file's version (kinds 6 to 9) or its date (kinds 1, 4
// and 6 to 9), so that the caller asks the disk only for what counts.
bool ComparesVersion(int32_t kind);
bool ComparesDate(int32_t kind);

// The lines written after the target's path into the install log.
inline constexpr char kOutOfDateLine[] = " is out of date and will be replaced.\r\n";
inline constexpr char kUpToDateLine[] = " is up to date.\r\n";
inline constexpr char kVersionNotNewerLine[] =
    " was not installed because its version is not newer.\r\n";
inline constexpr char kDateNotNewerLine[] = " was not installed because its date is not newer.\r\n";

struct OverwriteDecision {
  bool Write = false;
  // A file of a compared kind (1, 4, 6 to 9) was there when the write was decided: a write that
  // fails is then replaced at the next start.
  bool ExistedBefore = false;
  // Written after the path into the install log; null for none.
  const char* LogLine = nullptr;
  // The file is left as it is, yet the uninstaller is to remove it.
  bool ListKeptFile = false;
};

OverwriteDecision DecideOverwrite(const OverwriteFacts& facts);

}  // namespace qelu
