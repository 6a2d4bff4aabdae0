#pragma once
// What an archive reader found: every reader returns an ArchiveCode, and only the installer's
// driver turns a failure into StopCorruptArchive. The fixed English texts of the archive's other
// ends live here too.
#include <cstdint>
#include <ostream>

namespace qelu {

// The numbered corrupt-archive codes carry the number the user is shown; ArchiveCodeNumber gives
// it. The type is [[nodiscard]] so that no reader's verdict can be dropped unread.
enum class [[nodiscard]] ArchiveCode : int{
    kOk = 0,

    // Not corrupt-archive codes: the two other ends of reading an archive, each with its own text.
    kNoArchiveSection = -1,  // kNoArchiveText
    kFormatTooNew = -2,      // FormatVersionMessage

    kCorruptNegativeContentSize = 5,
    kCorruptSectionPointer = 9,  // PointerToRawData is 0
    kCorruptSectionSeek = 10,    // PointerToRawData is no valid file position
    kCorruptStepDelay = 19,
    kCorruptArchiveMagic = 20,
    kCorruptVolumeBaseName = 21,
    kCorruptSettingsSize = 22,
    kCorruptPatchOffset = 23,
    kCorruptLicenseCount = 24,
    kCorruptSettingsChecksum = 25,
    kCorruptReadmeCount = 26,
    kCorruptFileCount = 27,
    kCorruptFileSizeEntry = 28,
    kCorruptDataSize = 29,
    kCorruptLanguageCount = 30,
    kCorruptStringCount = 31,
    kCorruptSettingsEnd = 32,
    kCorruptStubRead = 35,
    kCorruptAssociationCount = 36,
    kCorruptUninstallValueCount = 37,
    kCorruptDeletionCount = 38,
    kCorruptBitmapSize = 39,
    kCorruptStubChecksum = 40,
    kCorruptTrailingRead = 42,
    kCorruptPeOffset = 43,
    kCorruptSectionCount = 44,
    kCorruptDataEndOffset = 45,
    // The header, the file sizes or the compressed settings block would run past the section's end.
    kCorruptHeaderBounds = 46,
    kCorruptSettingsStream = 47,
    kCorruptShortcutCount = 48,
    // DataEndOffset lies below DataStart, or past the end of the mapped section.
    kCorruptDataBounds = 49,
    kCorruptVolumeRead = 50,
    // More data bytes than DataSize: the installer file after the data start, or a volume.
    kCorruptDataOverflow = 51,
    kCorruptDataChecksum = 55,
    kCorruptDataStream = 60,
    kCorruptDeletionDate = 65,
    kCorruptEmptyFileName = 70,
    kCorruptNegativeFileSize = 71,
    kCorruptFileTooLarge = 72,
    // A file record would run past the end of the data part.
    kCorruptRecordBounds = 73,
    kCorruptFileChecksum = 100,
    kCorruptDestinationKind = 110,
};

// The number shown for code ("Error code: %d") and written by the authoring tool.
constexpr int ArchiveCodeNumber(ArchiveCode code) { return static_cast<int>(code); }

// Test failures and tools show a code by its number.
inline std::ostream& operator<<(std::ostream& out, ArchiveCode code) {
  return out << ArchiveCodeNumber(code);
}

// Sizes, counts and offsets that reach this limit are refused before anything is allocated.
inline constexpr int64_t kMaxArchiveBlock = int64_t{1} << 30;

inline constexpr const char kNoArchiveText[] =
    "This program performs installations and uninstallations.\r\n"
    "There is no installation archive present.\r\n"
    "No Uninstallation parameters were specified.\r\n\r\n"
    "You should not delete this program or execute it directly.";

// Shown when the archive's kCorruptInstaller text is empty; its one %d receives the code.
inline constexpr const char kCorruptArchiveFallbackText[] =
    "This installation program is corrupt.  This is usually caused by a faulty download, but it "
    "can also be caused by a virus on your computer.  The installation cannot proceed.\r\n\r\n"
    "Delete the corrupted installer (to prevent caching), then re-download it.  If the problem "
    "persists, check your system for viruses.\r\n\r\nError code: %d";

}  // namespace qelu
