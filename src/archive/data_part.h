#pragma once
// Where the data part of an archive lies before any volume is read, and its checks once it is
// complete: the data checksum and, for compressed data, the decompression.
#include <cstdint>

#include "archive/archive_codes.h"
#include "archive/archive_header.h"
#include "archive/archive_settings.h"
#include "archive/codec.h"
#include "archive/pe_section.h"

namespace qelu {

struct DataPartPlan {
  // True: the first bytes lie in the mapped section at DataStart; false: in the installer file at
  // FileOffset.
  bool InSection = true;
  int64_t FileOffset = 0;
  // Bytes held by the installer itself; when below DataSize the rest comes from volume files.
  int64_t Have = 0;
};

// Plans the reading of the data part. mapped_size: the bytes of the section that may be read in
// place. Returns kOk, kCorruptDataBounds or kCorruptDataOverflow.
ArchiveCode PlanDataPart(const ArchiveHeader& header, const ArchiveSettings& settings,
                         const ArchiveSection& section, int64_t mapped_size, DataPartPlan* plan);

// The complete data part (data, header.DataSize bytes) against DataChecksum: kOk or
// kCorruptDataChecksum.
ArchiveCode TestDataChecksum(const uint8_t* data, const ArchiveHeader& header);
// The settings ask for decompression and there is something to decompress.
bool IsDataPartCompressed(const ArchiveHeader& header, const ArchiveSettings& settings);
// The bytes from which the file records are read: data itself, or its decompression into
// *expanded when the data part is compressed. Returns kOk or kCorruptDataStream.
ArchiveCode ExpandDataPart(const uint8_t* data, const ArchiveHeader& header,
                           const ArchiveSettings& settings, ByteBuffer* expanded,
                           const uint8_t** records, int64_t* records_size);

// Both steps: tests the data checksum of the complete data part (data, header.DataSize bytes) and decompresses
// it when the settings say so. On success *records and *records_size give the bytes from which the
// file records are read: data itself, or *expanded. Returns kOk, kCorruptDataChecksum or
// kCorruptDataStream.
ArchiveCode CheckDataPart(const uint8_t* data, const ArchiveHeader& header,
                          const ArchiveSettings& settings, ByteBuffer* expanded,
                          const uint8_t** records, int64_t* records_size);

}  // namespace qelu
