#pragma once
// The archive section inside the installer's own PE file, and the uninstaller image: the same file
// without that section.
#include <cstdint>

#include "archive/archive_codes.h"
#include "archive/byte_source.h"
#include "core/string.h"

namespace qelu {

inline constexpr char kArchiveSectionName[] = ".qelu";

// Offsets inside the PE headers, from the PE signature (e_lfanew).
inline constexpr int64_t kPeOffsetField = 60;
inline constexpr uint32_t kMinPeOffset = 64;
inline constexpr uint32_t kMaxPeOffset = 4096;
inline constexpr uint32_t kNumberOfSectionsField = 6;
inline constexpr uint32_t kSizeOfOptionalHeaderField = 20;
inline constexpr uint32_t kOptionalHeaderStart = 24;
inline constexpr uint32_t kSizeOfInitializedDataField = 32;
inline constexpr uint32_t kSizeOfImageField = 80;
inline constexpr uint32_t kSectionHeaderSize = 40;
inline constexpr int kMinSections = 4;
inline constexpr int kMaxSections = 99;

// Where the archive section is, as found in the file.
struct ArchiveSection {
  int64_t InstallerFileSize = 0;
  uint32_t PeOffset = 0;  // e_lfanew
  int NumberOfSections = 0;
  int SectionIndex = 0;
  int64_t SectionHeaderOffset = 0;
  uint32_t VirtualSize = 0;
  uint32_t VirtualAddress = 0;
  uint32_t SizeOfRawData = 0;
  uint32_t PointerToRawData = 0;
};

// Walks the section table for ".qelu". Returns kOk, kNoArchiveSection or a corrupt-archive code
// (43, 44, 9, 10). Every read is tested against the file: a section table that runs past the
// end of the file is code 44.
ArchiveCode LocateArchiveSection(ByteSource& file, ArchiveSection* section);

// What building the uninstaller image needs from the settings.
struct UninstallerImageInput {
  bool TestStubChecksum = false;  // kFlagTestStubChecksum
  uint32_t StubChecksum = 0;
  uint32_t PatchOffset = 0;  // 0: no patch
  const String* Patch = nullptr;
};

// The installer file without the archive section, with the PE headers adjusted. Returns
// kOk or code 35, 40 or 42; *image is then the uninstaller executable.
ArchiveCode BuildUninstallerImage(ByteSource& file, const ArchiveSection& section,
                                  const UninstallerImageInput& input, String* image);

}  // namespace qelu
