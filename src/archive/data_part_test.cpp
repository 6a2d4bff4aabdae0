#include "archive/data_part.h"

#include <gtest/gtest.h>

#include "archive/archive_codes.h"
#include "archive/test_archive_writer.h"

namespace qelu {
namespace {

using test::Bytes;

TEST(PlanDataPart, Bounds) {
  struct Case {
    const char* what;
    uint8_t from_file;
    int32_t data_end;
    int64_t file_size;
    ArchiveCode code;
    int64_t have;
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
    header.DataEndOffset = c.data_end;
    ArchiveSettings settings;
    settings.ReadDataFromFile = c.from_file;
    ArchiveSection section;
    section.PointerToRawData = 1000;
    section.InstallerFileSize = c.file_size;
    DataPartPlan plan;
    EXPECT_EQ(PlanDataPart(header, settings, section, 400, &plan), c.code) << c.what;
    if (c.code != ArchiveCode::kOk) continue;
    EXPECT_EQ(plan.Have, c.have) << c.what;
    EXPECT_EQ(plan.InSection, c.from_file == 0) << c.what;
    if (c.from_file) {
      EXPECT_EQ(plan.FileOffset, 1100) << c.what;
    }
  }
}

struct Checked {
  ArchiveCode code;
  Bytes records;
};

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
  result.code = CheckDataPart(data.data(), header, settings, &expanded, &records, &size);
  if (result.code == ArchiveCode::kOk) result.records.assign(records, records + size);
  return result;
}

TEST(CheckDataPart, ChecksumThenDecompression) {
  const Bytes plain = {'r', 'e', 'c', 'o', 'r', 'd', 's'};
  const Bytes stream = test::LiteralStream(plain);
  Bytes broken = stream;
  broken[4] = 99;  // the size no longer matches the tokens

  EXPECT_EQ(Check(plain, 0).records, plain);
  EXPECT_EQ(Check(plain, 0, 1).code, ArchiveCode::kCorruptDataChecksum);
  EXPECT_EQ(Check(stream, kFlagCompressedData).records, plain);
  EXPECT_EQ(Check(stream, 0).records, stream);
  EXPECT_EQ(Check(broken, kFlagCompressedData).code, ArchiveCode::kCorruptDataStream);
  EXPECT_EQ(Check(broken, kFlagCompressedData, 1).code, ArchiveCode::kCorruptDataChecksum);
  // An empty data part is not decompressed.
  const Checked empty = Check({}, kFlagCompressedData);
  EXPECT_EQ(empty.code, ArchiveCode::kOk);
  EXPECT_TRUE(empty.records.empty());
}

}  // namespace
}  // namespace qelu
