#pragma once
// The installer's reading of its own archive: the section in its file, the header and settings as
// the loader mapped them, the uninstaller image and the data part. Every step
// ends the run through the archive's ends when the archive is damaged.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "archive/archive_header.h"
#include "archive/archive_settings.h"
#include "archive/byte_source.h"
#include "archive/codec.h"
#include "archive/pe_section.h"
#include "core/string.h"
#include "ui/localized_text.h"

namespace qelu {

struct Run;
class VolumeAccess;

// What the run keeps of its archive.
struct InstallerArchive {
  ArchiveSection Section;
  const uint8_t* Base = nullptr;  // the archive base: module base + VirtualAddress
  int64_t MappedSize = 0;         // bytes at Base that may be read in place
  ArchiveHeader Header;
  ArchiveSettings Settings;
  String UninstallerImage;
  // The complete data part of Header.DataSize bytes: in place in the section, or assembled here.
  const uint8_t* Data = nullptr;
  String AssembledData;
  // The bytes of the file records: Data itself, or its decompressed form.
  ByteBuffer ExpandedData;
  const uint8_t* Records = nullptr;
  int64_t RecordsSize = 0;
  // The run's texts, from the settings' string table once it is read.
  std::optional<StringTableTexts> Texts;
};

// The bytes of the loaded section that may be read: its memory inside the module's image, as far
// as that memory is readable.
int64_t ReadableSectionSize(HMODULE module, const ArchiveSection& section);

void LocateArchive(ByteSource& file, InstallerArchive& archive);
// Reads the header and the settings at the mapped section; sets the run's automatic mode, product
// flags and product name from them.
void ReadHeaderAndSettings(Run& run, InstallerArchive& archive);
void BuildUninstaller(ByteSource& file, InstallerArchive& archive);
// Gathers the complete data part: in place in the section, or assembled from the installer file
// and the volume files that volumes gives. Ends the run when the user gives up at a volume's
// question.
void ReadDataPart(ByteSource& file, InstallerArchive& archive, VolumeAccess& volumes);
// The data checksum over the gathered data part.
void TestDataPart(const InstallerArchive& archive);
// Places the file records: the data part itself, or its decompression.
void ExpandData(InstallerArchive& archive);

}  // namespace qelu
