/*
 * Decides where an archive's data part lies and how many of its bytes the installer holds. Once
 * the part is complete, it tests the part's checksum and decompresses it when the settings ask for
 * that. PlanDataPart runs first. CheckDataPart then chains TestDataChecksum and ExpandDataPart in
 * that order, so a damaged compressed stream whose checksum also fails is reported as a checksum
 * error.
 */
#include "archive/data_part.h"

#include "archive/archive_codes.h"
#include "core/checksum.h"
#include "core/fatal.h"

namespace qelu {

ArchiveCode PlanDataPart(const ArchiveHeader& header, const ArchiveSettings& settings,
                         const ArchiveSection& section, int64_t mapped_size, DataPartPlan* plan) {
  *plan = DataPartPlan();
  // Data in the mapped section must end between DataStart and mapped_size. For example, start 100
  // and end 120 give Have 20. This path does not compare Have with DataSize.
  if (settings.ReadDataFromFile == 0) {
    if (header.DataEndOffset < header.DataStart || header.DataEndOffset > mapped_size) {
      return ArchiveCode::kCorruptDataBounds;
    }
    plan->Have = header.DataEndOffset - header.DataStart;
    return ArchiveCode::kOk;
  }
  plan->InSection = false;
  // For example, a section at file offset 1000 and DataStart 100 give FileOffset 1100. A file of
  // 1150 bytes then gives Have 50.
  plan->FileOffset = int64_t{section.PointerToRawData} + header.DataStart;
  plan->Have = section.InstallerFileSize - plan->FileOffset;
  // A negative Have means the file ends before the data starts.
  if (plan->Have < 0) return ArchiveCode::kCorruptDataBounds;
  // Everything after the data start is data; more than DataSize would not fit the buffer.
  if (plan->Have > header.DataSize) return ArchiveCode::kCorruptDataOverflow;
  return ArchiveCode::kOk;
}

ArchiveCode TestDataChecksum(const uint8_t* data, const ArchiveHeader& header) {
  return ArchiveChecksum(data, header.DataSize) == header.DataChecksum
             ? ArchiveCode::kOk
             : ArchiveCode::kCorruptDataChecksum;
}

bool IsDataPartCompressed(const ArchiveHeader& header, const ArchiveSettings& settings) {
  return Has(settings.ProductFlags, kFlagCompressedData) && header.DataSize != 0;
}

ArchiveCode ExpandDataPart(const uint8_t* data, const ArchiveHeader& header,
                           const ArchiveSettings& settings, ByteBuffer* expanded,
                           const uint8_t** records, int64_t* records_size) {
  *records = data;
  *records_size = header.DataSize;
  // An uncompressed or empty part is used in place, as already set in *records.
  if (!IsDataPartCompressed(header, settings)) return ArchiveCode::kOk;
  WithoutMemoryHandler size_from_file;
  // On failure *records still points at the compressed data, but the error code tells the caller
  // not to use it.
  if (Decompress(data, header.DataSize, expanded) != DecompressError::kNone) {
    return ArchiveCode::kCorruptDataStream;
  }
  *records = expanded->Data.get();
  *records_size = expanded->Size;
  return ArchiveCode::kOk;
}

ArchiveCode CheckDataPart(const uint8_t* data, const ArchiveHeader& header,
                          const ArchiveSettings& settings, ByteBuffer* expanded,
                          const uint8_t** records, int64_t* records_size) {
  // The checksum covers the stored bytes, so it runs before any decompression.
  const ArchiveCode checksum = TestDataChecksum(data, header);
  if (checksum != ArchiveCode::kOk) return checksum;
  return ExpandDataPart(data, header, settings, expanded, records, records_size);
}

}  // namespace qelu
