/*
 * Tests ReadArchiveHeader on sections built by test::SectionBytes, with fields changed one at a
 * time. The tests cover the value read for each field, the code returned for each out-of-range
 * field, sections cut short at every byte, and damaged settings streams. They also fix the version
 * message's rounding and the byte order of ScrambleSettings.
 */
#include "archive/archive_header.h"

#include <gtest/gtest.h>

#include "archive/archive_codes.h"
#include "archive/test_archive_writer.h"

namespace qelu {
namespace {

using test::Bytes;
using test::SectionBytes;
using test::SectionFields;

// Ends in zero and small bytes so the block comparison also covers non-text bytes.
const Bytes kSettings = {'s', 'e', 't', 't', 'i', 'n', 'g', 's', 0, 1, 2, 3};
const Bytes kData = {1, 2, 3, 4, 5, 6, 7};

ArchiveCode Read(const Bytes& section, ArchiveHeader* header, ByteBuffer* block) {
  return ReadArchiveHeader(section.data(), static_cast<int64_t>(section.size()), header, block);
}

// Builds a section from the fixed settings and data with the given fields and returns only the
// code.
ArchiveCode ReadWith(SectionFields fields) {
  ArchiveHeader header;
  ByteBuffer block;
  return Read(SectionBytes(kSettings, kData, fields), &header, &block);
}

TEST(ReadArchiveHeader, ReadsEveryFieldAndTheSettingsBlock) {
  SectionFields fields;
  fields.StubChecksum = 0xCAFEBABE;
  // Three file sizes take 12 bytes after the 36-byte header, which sets the expected DataStart
  // below.
  fields.FileSizes = {3, 0, 4};
  const Bytes section = SectionBytes(kSettings, kData, fields);
  ArchiveHeader h;
  ByteBuffer block;
  ASSERT_EQ(Read(section, &h, &block), ArchiveCode::kOk);
  EXPECT_EQ(h.ArchiveMagic, kArchiveMagic);
  EXPECT_EQ(h.FormatVersion, 1600);
  EXPECT_EQ(h.SettingsChecksum, ArchiveChecksum(kSettings.data(), kSettings.size()));
  EXPECT_EQ(h.StubChecksum, 0xCAFEBABE);
  EXPECT_EQ(h.FileCount, 3);
  ASSERT_EQ(h.FileSizes.Count(), 3);
  EXPECT_EQ(h.FileSizes[2], 4u);
  EXPECT_EQ(h.DataSize, 7);
  EXPECT_EQ(h.DataChecksum, ArchiveChecksum(kData.data(), kData.size()));
  // The data part is the section's tail, so DataStart is the section size minus the 7 data bytes,
  // and DataEndOffset is the whole section size.
  EXPECT_EQ(h.DataStart, static_cast<int64_t>(section.size() - kData.size()));
  EXPECT_EQ(h.DataEndOffset, static_cast<int32_t>(section.size()));
  EXPECT_EQ(h.DataStart, 36 + 12 + h.SettingsCompressedSize);
  ASSERT_EQ(block.Size, static_cast<int64_t>(kSettings.size()));
  EXPECT_EQ(Bytes(block.Data.get(), block.Data.get() + block.Size), kSettings);
}

TEST(ReadArchiveHeader, RangeTestsAndTheirCodes) {
  struct Case {
    const char* What;
    void (*Change)(SectionFields&);
    ArchiveCode Code;
  };
  // Each case changes one field of otherwise valid defaults, so each code shows which check fires
  // first.
  const Case cases[] = {
      {"magic", [](SectionFields& f) { f.Magic = 0xA4F23DE4; }, ArchiveCode::kCorruptArchiveMagic},
      {"version 1600", [](SectionFields& f) { f.FormatVersion = 1600; }, ArchiveCode::kOk},
      {"older version", [](SectionFields& f) { f.FormatVersion = 100; }, ArchiveCode::kOk},
      {"version 1601", [](SectionFields& f) { f.FormatVersion = 1601; },
       ArchiveCode::kFormatTooNew},
      {"version 1700", [](SectionFields& f) { f.FormatVersion = 1700; },
       ArchiveCode::kFormatTooNew},
      {"settings size 0", [](SectionFields& f) { f.SettingsCompressedSize = 0; },
       ArchiveCode::kCorruptSettingsSize},
      {"settings size 50 MiB", [](SectionFields& f) { f.SettingsCompressedSize = 52428800; },
       ArchiveCode::kCorruptSettingsSize},
      {"settings size past the section",
       [](SectionFields& f) { f.SettingsCompressedSize = 52428799; },
       ArchiveCode::kCorruptHeaderBounds},
      {"negative data end", [](SectionFields& f) { f.DataEndOffset = 0x80000000; },
       ArchiveCode::kCorruptDataEndOffset},
      {"negative file count", [](SectionFields& f) { f.FileCount = 0xFFFFFFFF; },
       ArchiveCode::kCorruptFileCount},
      {"file count past the section", [](SectionFields& f) { f.FileCount = 1000; },
       ArchiveCode::kCorruptHeaderBounds},
      {"negative data size", [](SectionFields& f) { f.DataSize = 0x80000000; },
       ArchiveCode::kCorruptDataSize},
      {"data size 2^30", [](SectionFields& f) { f.DataSize = 1 << 30; },
       ArchiveCode::kCorruptDataSize},
      {"data size 2^30 - 1", [](SectionFields& f) { f.DataSize = (1 << 30) - 1; },
       ArchiveCode::kOk},
      {"file size 2^30",
       [](SectionFields& f) {
         // The first size is valid, so the check must reject the second entry, not only the first.
         f.FileSizes = {1, 1u << 30};
       },
       ArchiveCode::kCorruptFileSizeEntry},
      {"negative file size", [](SectionFields& f) { f.FileSizes = {0x80000000}; },
       ArchiveCode::kCorruptFileSizeEntry},
      {"file size 2^30 - 1", [](SectionFields& f) { f.FileSizes = {(1u << 30) - 1}; },
       ArchiveCode::kOk},
  };
  // Fresh fields for each case keep one case's change from reaching the next.
  for (const Case& c : cases) {
    SectionFields fields;
    c.Change(fields);
    EXPECT_EQ(ReadWith(fields), c.Code) << c.What;
  }
}

TEST(ReadArchiveHeader, SectionsCutShortAreRefused) {
  const Bytes section = SectionBytes(kSettings, kData);
  const size_t data_start = section.size() - kData.size();
  ArchiveHeader h;
  ByteBuffer block;
  // Every length short of the data start fails with the bounds code. Below 36 bytes the header
  // check fails; past that, the file sizes or the compressed settings run past the end.
  for (size_t cut = 0; cut < data_start; ++cut) {
    const Bytes part(section.begin(), section.begin() + cut);
    EXPECT_EQ(Read(part, &h, &block), ArchiveCode::kCorruptHeaderBounds) << cut;
  }
  // A null section is read as zero bytes long, whatever size is passed.
  EXPECT_EQ(ReadArchiveHeader(nullptr, 100, &h, &block), ArchiveCode::kCorruptHeaderBounds);
  // The data part is not the header's business.
  const Bytes no_data(section.begin(), section.begin() + data_start);
  // Cutting exactly at the data start still reads, since only the header and the settings block
  // are checked here.
  EXPECT_EQ(Read(no_data, &h, &block), ArchiveCode::kOk);
}

TEST(ReadArchiveHeader, DamagedSettingsStreamIsCode47) {
  ArchiveHeader h;
  ByteBuffer block;
  Bytes section = SectionBytes(kSettings, kData);
  section[36 + 5] ^= 0x40;  // the size field of the stream
  EXPECT_EQ(Read(section, &h, &block), ArchiveCode::kCorruptSettingsStream);
  // Another key unscrambles the stream into noise.
  section = SectionBytes(kSettings, kData);
  // Offset 12 is SettingsChecksum, which ReadArchiveHeader also uses as the scrambling key, so
  // flipping one bit unscrambles the whole stream with the wrong key.
  section[12] ^= 0x01;
  EXPECT_EQ(Read(section, &h, &block), ArchiveCode::kCorruptSettingsStream);
}

TEST(FormatVersionMessage, ShowsBothVersionsWithOneDecimal) {
  // 1601 / 100.0 is 16.01, which %.1f shows as "16.0". The message can therefore name the same
  // version twice even though 1601 is refused.
  EXPECT_EQ(FormatVersionMessage(1601),
            "The installer version (16.0) does not match the version of QELU (16.0).  Close all "
            "applications and reinstall QELU.");
  EXPECT_EQ(FormatVersionMessage(1700),
            "The installer version (16.0) does not match the version of QELU (17.0).  Close all "
            "applications and reinstall QELU.");
}

TEST(ScrambleSettings, UsesTheKeyBytesInLittleEndianOrder) {
  uint8_t bytes[6] = {0, 0, 0, 0, 0xFF, 0};
  // Byte i is XORed with key byte i mod 4, lowest first. Byte 4 wraps to 0x11, giving 0xFF ^ 0x11
  // = 0xEE, and byte 5 gets 0x22.
  ScrambleSettings(bytes, 6, 0x44332211);
  const uint8_t expected[6] = {0x11, 0x22, 0x33, 0x44, 0xEE, 0x22};
  EXPECT_EQ(std::memcmp(bytes, expected, 6), 0);
}

}  // namespace
}  // namespace qelu
