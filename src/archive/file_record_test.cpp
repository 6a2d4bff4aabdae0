/*
 * Tests ReadFileRecord. Records built by the test writer must read back field by field, in order,
 * with the shortcut icon present only when a shortcut flag is set. The tests also check each error
 * code, that every truncation of a record is refused without moving the cursor, and that pump runs
 * only after a good checksum.
 */
#include "archive/file_record.h"

#include <gtest/gtest.h>

#include "archive/archive_codes.h"
#include "archive/test_archive_writer.h"

namespace qelu {
namespace {

using test::Bytes;
using test::RecordBytes;

// Fills every text field, ShortcutIcon included, so an empty icon after reading can only come from
// the flag rule.
FileRecord Record(const char* name, uint32_t flags) {
  FileRecord r;
  r.FileName = name;
  r.DestinationKind = kDestinationStartupShortcut;
  r.FileFlags = flags;
  r.FileAttributes = 0x21;
  r.FileTime = {2023, 12, 31, 23, 59, 58};
  r.VersionText = "1.0.0.7";
  r.ShortcutIcon = "icon.ico";
  r.ShortcutArguments = "-q";
  r.DestinationOverride = "other.exe";
  r.ShortcutWorkingDir = "%InstallDir%";
  return r;
}

// Sets both the size table and FileCount. ReadFileRecord bounds the index by the table's count.
ArchiveHeader HeaderWithSizes(std::initializer_list<uint32_t> sizes) {
  ArchiveHeader h;
  h.FileSizes.SetSize(static_cast<int>(sizes.size()));
  int i = 0;
  for (uint32_t size : sizes) h.FileSizes[i++] = size;
  h.FileCount = static_cast<int32_t>(sizes.size());
  return h;
}

TEST(ReadFileRecord, ReadsRecordsInOrderWithTheShortcutIconOnlyWhenFlagged) {
  const Bytes first_content = {'h', 'e', 'l', 'l', 'o'};
  Bytes data = RecordBytes(Record("a.exe", kFileStartMenuShortcut), first_content);
  const Bytes second = RecordBytes(Record("sub\\b.txt", kFilePermanent), {});
  data.insert(data.end(), second.begin(), second.end());
  const ArchiveHeader header = HeaderWithSizes({5, 0});
  FileRecordCursor cursor{data.data(), static_cast<int64_t>(data.size()), 0};

  FileRecord r;
  ASSERT_EQ(ReadFileRecord(header, 0, cursor, &r), ArchiveCode::kOk);
  EXPECT_EQ(r.FileName, "a.exe");
  EXPECT_EQ(r.DestinationKind, kDestinationStartupShortcut);
  EXPECT_EQ(r.FileFlags, kFileStartMenuShortcut);
  EXPECT_EQ(r.FileAttributes, 0x21u);
  ASSERT_EQ(r.ContentSize, 5);
  EXPECT_EQ(std::memcmp(r.Content, "hello", 5), 0);
  // The content follows "a.exe" and its NUL (6 bytes) and the three 4-byte fields (12 bytes).
  EXPECT_EQ(r.Content, data.data() + 6 + 12);  // in place, not copied
  EXPECT_EQ(r.FileTime.Year, 2023);
  EXPECT_EQ(r.FileTime.Second, 58);
  EXPECT_EQ(r.VersionText, "1.0.0.7");
  EXPECT_EQ(r.ShortcutIcon, "icon.ico");
  EXPECT_EQ(r.ShortcutArguments, "-q");
  EXPECT_EQ(r.DestinationOverride, "other.exe");
  EXPECT_EQ(r.ShortcutWorkingDir, "%InstallDir%");

  ASSERT_EQ(ReadFileRecord(header, 1, cursor, &r), ArchiveCode::kOk);
  EXPECT_EQ(r.FileName, "sub\\b.txt");
  EXPECT_EQ(r.ContentSize, 0);
  // Even empty content carries a stored checksum, and that value had to equal ArchiveChecksum over
  // no bytes for the read to succeed.
  EXPECT_EQ(r.ContentChecksum, 0x79E2BC9Du);
  // Only kFilePermanent is set, so the icon is neither read nor expected in the bytes. The cursor
  // still ends exactly at the data's end.
  EXPECT_TRUE(r.ShortcutIcon.IsEmpty());
  EXPECT_EQ(r.ShortcutArguments, "-q");
  EXPECT_EQ(r.ShortcutWorkingDir, "%InstallDir%");
  // The last record ends exactly at the end of the data part.
  EXPECT_EQ(cursor.Position, static_cast<int64_t>(data.size()));
}

TEST(ReadFileRecord, Codes) {
  struct Case {
    const char* What;
    const char* Name;
    uint32_t Size;
    int64_t Checksum;
    ArchiveCode Code;
  };
  // The header size, not the three content bytes written, decides the outcome. 0x80000000 turns
  // negative as int32, and 1000 runs past the data. The fourth case stores a wrong checksum.
  const Case cases[] = {
      {"empty name", "", 3, -1, ArchiveCode::kCorruptEmptyFileName},
      {"negative size", "f", 0x80000000u, -1, ArchiveCode::kCorruptNegativeFileSize},
      {"size 2^30", "f", 1u << 30, -1, ArchiveCode::kCorruptFileTooLarge},
      {"checksum", "f", 3, 0x12345678, ArchiveCode::kCorruptFileChecksum},
      {"size past the data", "f", 1000, -1, ArchiveCode::kCorruptRecordBounds},
  };
  for (const Case& c : cases) {
    const Bytes data = RecordBytes(Record(c.Name, 0), {'x', 'y', 'z'}, c.Checksum);
    const ArchiveHeader header = HeaderWithSizes({c.Size});
    FileRecordCursor cursor{data.data(), static_cast<int64_t>(data.size()), 0};
    FileRecord r;
    EXPECT_EQ(ReadFileRecord(header, 0, cursor, &r), c.Code) << c.What;
  }
}

TEST(ReadFileRecord, EveryCutOfARecordIsRefused) {
  for (uint32_t flags : {0u, kFileDesktopShortcut}) {
    const Bytes data = RecordBytes(Record("file.bin", flags), {1, 2, 3, 4});
    const ArchiveHeader header = HeaderWithSizes({4});
    // Every prefix shorter than the whole record, down to zero bytes, must be refused, with or
    // without the icon field.
    for (size_t cut = 0; cut < data.size(); ++cut) {
      FileRecordCursor cursor{data.data(), static_cast<int64_t>(cut), 0};
      FileRecord r;
      EXPECT_EQ(ReadFileRecord(header, 0, cursor, &r), ArchiveCode::kCorruptRecordBounds) << cut;
      // A refused record must not move the cursor.
      EXPECT_EQ(cursor.Position, 0);
    }
  }
}

TEST(ReadFileRecord, AnIndexWithoutASizeIsRefused) {
  const Bytes data = RecordBytes(Record("f", 0), {});
  const ArchiveHeader header = HeaderWithSizes({0});
  FileRecordCursor cursor{data.data(), static_cast<int64_t>(data.size()), 0};
  FileRecord r;
  // The table holds one size, so index 1 is out of range.
  EXPECT_EQ(ReadFileRecord(header, 1, cursor, &r), ArchiveCode::kCorruptRecordBounds);
}

// A global counter, because pump takes no argument.
int pumps = 0;
void CountPump() { ++pumps; }

TEST(ReadFileRecord, PumpsOnceAfterTheChecksum) {
  const Bytes data = RecordBytes(Record("f", 0), {7});
  const Bytes bad = RecordBytes(Record("f", 0), {7}, 1);
  const ArchiveHeader header = HeaderWithSizes({1});
  FileRecord r;
  pumps = 0;
  FileRecordCursor cursor{data.data(), static_cast<int64_t>(data.size()), 0};
  ASSERT_EQ(ReadFileRecord(header, 0, cursor, &r, CountPump), ArchiveCode::kOk);
  EXPECT_EQ(pumps, 1);
  FileRecordCursor bad_cursor{bad.data(), static_cast<int64_t>(bad.size()), 0};
  // A checksum failure returns before pump, so the count stays 1.
  EXPECT_EQ(ReadFileRecord(header, 0, bad_cursor, &r, CountPump),
            ArchiveCode::kCorruptFileChecksum);
  EXPECT_EQ(pumps, 1);
}

}  // namespace
}  // namespace qelu
