/*
 * Tests PlanDataPart's bounds for data in the mapped section and data read from the installer
 * file. It also tests that CheckDataPart checks the checksum before decompressing and returns the
 * right bytes to read records from.
 */
#include "archive/data_part.h"

#include <gtest/gtest.h>

#include "archive/archive_codes.h"
#include "archive/test_archive_writer.h"

namespace qelu {
namespace {

using test::Bytes;

TEST(PlanDataPart, Bounds) {
  struct Case {
    const char* What;
    uint8_t FromFile;
    int32_t DataEnd;
    int64_t FileSize;
    ArchiveCode Code;
    int64_t Have;
  };
  // DataStart 100, DataSize 50, section at file offset 1000, 400 bytes mapped.
  const Case cases[] = {
      {"in the section", 0, 150, 0, ArchiveCode::kOk, 50},
      {"in the section, partly", 0, 120, 0, ArchiveCode::kOk, 20},
      {"nothing in the section", 0, 100, 0, ArchiveCode::kOk, 0},
      {"end below the start", 0, 99, 0, ArchiveCode::kCorruptDataBounds, 0},
      {"end past the section", 0, 401, 0, ArchiveCode::kCorruptDataBounds, 0},
      {"end at the section's end", 0, 400, 0, ArchiveCode::kOk, 300},
      {"from the file", 1, 0, 1150, ArchiveCode::kOk, 50},
      {"from the file, partly", 1, 0, 1110, ArchiveCode::kOk, 10},
      {"file ends before the data", 1, 0, 1099, ArchiveCode::kCorruptDataBounds, 0},
      {"file holds more than the data", 1, 0, 1151, ArchiveCode::kCorruptDataOverflow, 0},
  };
  for (const Case& c : cases) {
    ArchiveHeader header;
    header.DataStart = 100;
    header.DataSize = 50;
    header.DataEndOffset = c.DataEnd;
    ArchiveSettings settings;
    settings.ReadDataFromFile = c.FromFile;
    ArchiveSection section;
    section.PointerToRawData = 1000;
    section.InstallerFileSize = c.FileSize;
    DataPartPlan plan;
    EXPECT_EQ(PlanDataPart(header, settings, section, 400, &plan), c.Code) << c.What;
    // After an error the plan's contents are not checked.
    if (c.Code != ArchiveCode::kOk) continue;
    EXPECT_EQ(plan.Have, c.Have) << c.What;
    EXPECT_EQ(plan.InSection, c.FromFile == 0) << c.What;
    if (c.FromFile) {
      EXPECT_EQ(plan.FileOffset, 1100) << c.What;
    }
  }
}

struct Checked {
  ArchiveCode Code;
  Bytes Records;
};

// Stores the true checksum of data plus checksum_delta, so a nonzero delta forces a mismatch.
Checked Check(const Bytes& data, uint64_t flags, int64_t checksum_delta = 0) {
  ArchiveHeader header;
  header.DataSize = static_cast<int32_t>(data.size());
  header.DataChecksum = ArchiveChecksum(data.data(), data.size()) + checksum_delta;
  ArchiveSettings settings;
  settings.ProductFlags = flags;
  ByteBuffer expanded;
  const uint8_t* records = nullptr;
  int64_t size = 0;
  Checked result;
  result.Code = CheckDataPart(data.data(), header, settings, &expanded, &records, &size);
  // Records are copied out only on success, because *records may point into the local expanded
  // buffer.
  if (result.Code == ArchiveCode::kOk) result.Records.assign(records, records + size);
  return result;
}

TEST(CheckDataPart, ChecksumThenDecompression) {
  const Bytes plain = {'r', 'e', 'c', 'o', 'r', 'd', 's'};
  const Bytes stream = test::LiteralStream(plain);
  Bytes broken = stream;
  broken[4] = 99;  // the size no longer matches the tokens

  EXPECT_EQ(Check(plain, 0).Records, plain);
  EXPECT_EQ(Check(plain, 0, 1).Code, ArchiveCode::kCorruptDataChecksum);
  EXPECT_EQ(Check(stream, kFlagCompressedData).Records, plain);
  // Without the flag the stream is taken as plain data and returned unchanged.
  EXPECT_EQ(Check(stream, 0).Records, stream);
  EXPECT_EQ(Check(broken, kFlagCompressedData).Code, ArchiveCode::kCorruptDataStream);
  // When both the checksum and the stream are bad, the checksum error wins, because it is tested
  // first.
  EXPECT_EQ(Check(broken, kFlagCompressedData, 1).Code, ArchiveCode::kCorruptDataChecksum);
  // An empty data part is not decompressed.
  const Checked empty = Check({}, kFlagCompressedData);
  EXPECT_EQ(empty.Code, ArchiveCode::kOk);
  EXPECT_TRUE(empty.Records.empty());
}

}  // namespace
}  // namespace qelu
