#pragma once
// The numbered codes with which a damaged archive is refused, and the fixed English texts of the
// archive's other ends. Readers return these codes; only the installer's driver turns a code into
// StopCorruptArchive. The checksum and stream codes live beside their algorithms (checksum.h,
// codec.h).
#include "archive/checksum.h"
#include "archive/codec.h"

namespace qelu {

inline constexpr int kArchiveOk = 0;

// Not corrupt-archive codes: the two other ends of reading an archive, each with its own text.
inline constexpr int kNoArchiveSection = -1;     // kNoArchiveText
inline constexpr int kArchiveFormatTooNew = -2;  // FormatVersionMessage

inline constexpr int kCorruptNegativeContentSize = 5;
inline constexpr int kCorruptSectionPointer = 9;  // PointerToRawData is 0
inline constexpr int kCorruptSectionSeek = 10;    // PointerToRawData is no valid file position
inline constexpr int kCorruptStepDelay = 19;
inline constexpr int kCorruptArchiveMagic = 20;
inline constexpr int kCorruptVolumeBaseName = 21;
inline constexpr int kCorruptSettingsSize = 22;
inline constexpr int kCorruptPatchOffset = 23;
inline constexpr int kCorruptLicenseCount = 24;
inline constexpr int kCorruptReadmeCount = 26;
inline constexpr int kCorruptFileCount = 27;
inline constexpr int kCorruptFileSizeEntry = 28;
inline constexpr int kCorruptDataSize = 29;
inline constexpr int kCorruptLanguageCount = 30;
inline constexpr int kCorruptStringCount = 31;
inline constexpr int kCorruptSettingsEnd = 32;
inline constexpr int kCorruptStubRead = 35;
inline constexpr int kCorruptAssociationCount = 36;
inline constexpr int kCorruptUninstallValueCount = 37;
inline constexpr int kCorruptDeletionCount = 38;
inline constexpr int kCorruptBitmapSize = 39;
inline constexpr int kCorruptTrailingRead = 42;
inline constexpr int kCorruptPeOffset = 43;
inline constexpr int kCorruptSectionCount = 44;
inline constexpr int kCorruptDataEndOffset = 45;
// The header, the file sizes or the compressed settings block would run past the section's end.
inline constexpr int kCorruptHeaderBounds = 46;
inline constexpr int kCorruptShortcutCount = 48;
// DataEndOffset lies below DataStart, or past the end of the mapped section.
inline constexpr int kCorruptDataBounds = 49;
inline constexpr int kCorruptVolumeRead = 50;
// More data bytes than DataSize: the installer file after the data start, or a volume.
inline constexpr int kCorruptDataOverflow = 51;
inline constexpr int kCorruptDeletionDate = 65;
inline constexpr int kCorruptEmptyFileName = 70;
inline constexpr int kCorruptNegativeFileSize = 71;
inline constexpr int kCorruptFileTooLarge = 72;
// A file record would run past the end of the data part.
inline constexpr int kCorruptRecordBounds = 73;
inline constexpr int kCorruptDestinationKind = 110;

// Sizes, counts and offsets that reach this limit are refused before anything is allocated.
inline constexpr int64_t kMaxArchiveBlock = int64_t{1} << 30;

inline constexpr const char kNoArchiveText[] =
    "This program performs installations and uninstallations.\r\n"
    "There is no installation archive present.\r\n"
    "No Uninstallation parameters were specified.\r\n\r\n"
    "You should not delete this program or execute it directly.";

// Shown when the archive's string 13 is empty; its one %d receives the code.
inline constexpr const char kCorruptArchiveFallbackText[] =
    "This installation program is corrupt.  This is usually caused by a faulty download, but it "
    "can also be caused by a virus on your computer.  The installation cannot proceed.\r\n\r\n"
    "Delete the corrupted installer (to prevent caching), then re-download it.  If the problem "
    "persists, check your system for viruses.\r\n\r\nError code: %d";

}  // namespace qelu
