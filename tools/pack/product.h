#pragma once
// What an installer holds, as the authoring tool sees it: the settings in the installer's own data
// model, the file records with their contents, and the choices that only concern writing.
#include <cstdint>
#include <vector>

#include "archive/archive_header.h"
#include "archive/archive_settings.h"
#include "archive/file_record.h"
#include "tools/pack/compress/compressor.h"

namespace qelu::pack {

struct PackFile {
  // Content, ContentSize and ContentChecksum are filled when the record is written.
  FileRecord Record;
  std::vector<uint8_t> Content;
};

struct PackProduct {
  int32_t FormatVersion = kFormatVersion;
  ArchiveSettings Settings;
  std::vector<PackFile> Files;
  CompressionLevel Level = CompressionLevel::kDefault;
  // Data bytes in the installer and in each volume file; 0 keeps the whole data part in the
  // installer.
  int64_t VolumeSize = 0;
};

}  // namespace qelu::pack
