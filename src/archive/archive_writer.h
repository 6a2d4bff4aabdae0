#pragma once
// The writing side of the archive's structures, the counterparts of their readers: the settings
// block, the file records and the fixed header. Each writes what it is given, field by field in
// the readers' order, so the authoring tool lays out real archives with them and tests write
// damaged ones; refusing what an archive cannot hold is the caller's part.
#include "archive/archive_header.h"
#include "archive/archive_settings.h"
#include "archive/field_coding.h"
#include "archive/file_record.h"

namespace qelu {

// The decompressed settings block.
void WriteArchiveSettings(FieldWriter& out, const ArchiveSettings& settings);

// One file record with its content (record.Content, ContentSize) and the checksum it holds
// (record.ContentChecksum, which need not match).
void WriteFileRecord(FieldWriter& out, const FileRecord& record);

// The fixed header, FileCount as given, then every entry of FileSizes; DataStart is not written.
void WriteArchiveHeader(FieldWriter& out, const ArchiveHeader& header);

}  // namespace qelu
