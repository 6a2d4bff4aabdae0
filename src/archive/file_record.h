#pragma once
// The records of the files to install, read in order from the (decompressed) data part.
#include <cstdint>

#include "archive/archive_codes.h"
#include "archive/archive_settings.h"
#include "core/string.h"

namespace qelu {

// DestinationKind values.
enum DestinationKind : int32_t {
  kDestinationInstallDir = 0,
  kDestinationSharedDir = 1,
  kDestinationFonts = 4,
  kDestinationStartupShortcut = 5,
  kDestinationSystemVersioned = 6,
  kDestinationSystemComServer = 7,
  kDestinationSystemTypeLibrary = 8,
  kDestinationInstallDirVersioned = 9,
};

// FileFlags bits.
inline constexpr uint32_t kFileDesktopShortcut = 0x1;
inline constexpr uint32_t kFileStartMenuShortcut = 0x2;
inline constexpr uint32_t kFileConditionMask = 0xC;
inline constexpr uint32_t kFileConditionNever = 0x4;
inline constexpr uint32_t kFileConditionIfExists = 0x8;
inline constexpr uint32_t kFileConditionIfMissing = 0xC;
inline constexpr uint32_t kFilePermanent = 0x20;
inline constexpr uint32_t kFileToUninstallDir = 0x40;

struct FileRecord {
  String FileName;
  int32_t DestinationKind = 0;
  uint32_t FileFlags = 0;
  uint32_t FileAttributes = 0;
  // The content in place inside the data part.
  const uint8_t* Content = nullptr;
  int64_t ContentSize = 0;
  uint32_t ContentChecksum = 0;
  DateTime FileTime;
  String VersionText;
  String ShortcutIcon;  // only with kFileDesktopShortcut or kFileStartMenuShortcut
  String ShortcutArguments;
  String DestinationOverride;
  String ShortcutWorkingDir;
};

// The forward-only read position over the data part; records are read strictly in order.
struct FileRecordCursor {
  const uint8_t* Data = nullptr;
  int64_t Size = 0;
  int64_t Position = 0;
};

// Reads record index (0-based; its content size is header.FileSizes[index]) at the cursor and
// advances the cursor past it. pump, when given, runs once between the content checksum and the
// time stamp. Returns kOk or code 70, 71, 72, 100 or kCorruptRecordBounds.
ArchiveCode ReadFileRecord(const ArchiveHeader& header, int index, FileRecordCursor& cursor,
                           FileRecord* record, void (*pump)() = nullptr);

}  // namespace qelu
