/*
 * Tests of DiskFile and its whole-file helpers, each run against real files in a scratch
 * directory. Every case builds paths with scratch_ / name, prepares contents with WriteRaw, drives
 * DiskFile or a helper, then checks the returned code, LastError() text, positions and the bytes
 * left on disk through ReadRaw. Retry behaviour is checked through pauses_, which collects the
 * waits in milliseconds that the file code makes. A few tests first probe whether the host system
 * enforces read-only attributes or keeps creation times, and skip or narrow their checks when it
 * does not.
 */
#include "core/disk_file_win32.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/date_time_win32.h"
#include "core/death_test_support_win32.h"
#include "core/file_test_support_win32.h"

namespace qelu {
namespace {

using Pauses = std::vector<unsigned>;

// Each test gets scratch_ for its paths and pauses_ for the waits the code under test makes.
class DiskFileTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch_;
  RecordedPauses pauses_;
};

// One table of open failures: each case must give its code, the matching fixed text, and leave no
// handle open.
TEST_F(DiskFileTest, OpenFailuresGiveTheirCodeAndText) {
  ASSERT_TRUE(WriteRaw(scratch_ / "present.txt", "x"));
  const struct {
    String Name;
    uint32_t Mode;
    FileError Code;
    const char* Text;
  } cases[] = {
      {scratch_ / "missing.txt", kOpenForReading, FileNotFound, "The file was not found."},
      {scratch_ / "no-dir\\file.txt", kOpenForReading, FileDirectoryMissing,
       "The directory does not exist."},
      {String(), kOpenForReading, FileInvalidName, "The filename is invalid."},
      {scratch_ / "present.txt", CreateNew, FileAlreadyExists, "The file already exists."},
      {scratch_.Path(), kOpenForReading, FileAccessDenied, "Access denied."},
  };
  // Opening the scratch directory itself for reading is expected to give FileAccessDenied, not
  // FileNotFound.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name.c_str());
    DiskFile file;
    EXPECT_EQ(file.Open(c.Name, c.Mode), c.Code);
    EXPECT_EQ(Std(file.LastError()), c.Text);
    EXPECT_FALSE(file.IsOpen());
  }
  // None of these failures is a sharing violation, so no case may wait and retry.
  EXPECT_TRUE(pauses_.Pauses.empty());
}

TEST_F(DiskFileTest, EveryCodeHasItsText) {
  EXPECT_STREQ(FileErrorText(FileOk), "The file was successfully opened.");
  EXPECT_STREQ(FileErrorText(FileReadFailed), "Failed to read the file into memory.");
  EXPECT_STREQ(FileErrorText(FileTooManyIndexed), "Too many indexed files exist.");
  EXPECT_STREQ(FileErrorText(FileReadOnly), "The file's Read-Only attribute is set.");
  EXPECT_STREQ(FileErrorText(FileCorrupted), "The file's contents are corrupted.");
  EXPECT_STREQ(FileErrorText(FileDeleteFailed), "Deletion failed.");
  EXPECT_STREQ(FileErrorText(15), "An unknown error occurred.");
  EXPECT_STREQ(FileErrorText(-1), "An unknown error occurred.");
}

// The holder opens with share mode 0, so every DiskFile open below meets a sharing violation,
// whatever access it asks for.
TEST_F(DiskFileTest, FileHeldWithoutSharingIsLockedAfterTheRetries) {
  const String path = scratch_ / "held.bin";
  ASSERT_TRUE(WriteRaw(path, "held"));
  UniqueFileHandle holder(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  const struct {
    uint32_t Mode;
    Pauses Pauses;
  } cases[] = {
      {kOpenForReading, {100, 100, 100, 100, 100}},
      {kOpenForReading | RetryOnce, {150, 100, 100}},
      {kOpenForReading | NoSharingRetry, {}},
      {kOpenForReading | NoSharingRetry | RetryOnce, {150}},
      {kOpenForReplacing, {100, 100, 100, 100, 100}},
  };
  // By default a lock gives five 100 ms pauses. RetryOnce turns the list into one 150 ms pause
  // followed by two 100 ms pauses. NoSharingRetry drops the 100 ms pauses, leaving only the
  // RetryOnce pause or none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    // Cleared per case, so each comparison sees only that case's waits.
    pauses_.Pauses.clear();
    DiskFile file;
    EXPECT_EQ(file.Open(path, c.Mode), FileLocked);
    EXPECT_EQ(Std(file.LastError()), "The file is locked by another application.");
    EXPECT_EQ(pauses_.Pauses, c.Pauses);
  }
  // The existence probe asks for no access, and a locked file counts as present either way.
  EXPECT_TRUE(FileExists(path));
  // Once the holder lets go, the file opens and still reads "held", so the failed
  // kOpenForReplacing attempt did not truncate it.
  holder.Reset();
  DiskFile file;
  EXPECT_EQ(file.Open(path, kOpenForReading), FileOk);
  EXPECT_EQ(ReadRaw(path), "held");
}

// Wine running as root lets a writer open a read-only file: there the attribute is only the Unix
// write permission, which root passes. Windows refuses every writer.
bool ReadOnlyAttributeIsEnforced(const String& read_only_file) {
  // True when a plain write open of the file is refused, which is the condition the test below
  // needs before it checks DiskFile's refusal.
  const UniqueFileHandle file(CreateFileA(read_only_file.c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return !file;
}

// A read-only file must still open and read under kOpenForReading; only the writing modes are
// expected to fail.
TEST_F(DiskFileTest, ReadOnlyFileRefusesWritingAndOpensForReading) {
  const String path = scratch_ / "read-only.txt";
  ASSERT_TRUE(WriteRaw(path, "kept"));
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  DiskFile file;
  ASSERT_EQ(file.Open(path, kOpenForReading), FileOk);
  String text;
  EXPECT_TRUE(file.ReadAll(text));
  EXPECT_EQ(Std(text), "kept");
  file.Close();
  if (!ReadOnlyAttributeIsEnforced(path)) {
    GTEST_SKIP() << "this system lets writers open read-only files; their refusal is not tested";
  }
  // OpenExisting | NoRead still asks for write access, so it is refused like updating and
  // replacing.
  for (uint32_t mode : {kOpenForUpdating, kOpenForReplacing, OpenExisting | NoRead}) {
    EXPECT_EQ(file.Open(path, mode), FileReadOnly) << mode;
    EXPECT_EQ(Std(file.LastError()), "The file's Read-Only attribute is set.");
  }
  // None of the refused opens, not even CreateAlways, may have changed the contents.
  EXPECT_EQ(ReadRaw(path), "kept");
}

// Where the system refuses a writer, the read-only attribute tells why; a reader was refused for
// other reasons.
TEST_F(DiskFileTest, SystemErrorsMapToFileErrors) {
  const String read_only = scratch_ / "read-only.txt";
  const String writable = scratch_ / "writable.txt";
  ASSERT_TRUE(WriteRaw(read_only, "x"));
  ASSERT_TRUE(WriteRaw(writable, "x"));
  ASSERT_TRUE(SetFileAttributesA(read_only.c_str(), FILE_ATTRIBUTE_READONLY));
  // ERROR_ACCESS_DENIED appears three times: only a write request on a name with the read-only
  // attribute gives FileReadOnly. A reader, or a writer on a writable file, gets FileAccessDenied.
  // ERROR_DISK_FULL has no code of its own and falls to FileUnknownError.
  const struct {
    DWORD Error;
    bool Write;
    const String& Name;
    FileError Code;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, false, writable, FileNotFound},
      {ERROR_PATH_NOT_FOUND, true, writable, FileDirectoryMissing},
      {ERROR_TOO_MANY_OPEN_FILES, false, writable, FileTooManyOpen},
      {ERROR_ACCESS_DENIED, true, read_only, FileReadOnly},
      {ERROR_ACCESS_DENIED, false, read_only, FileAccessDenied},
      {ERROR_ACCESS_DENIED, true, writable, FileAccessDenied},
      {ERROR_SHARING_VIOLATION, false, writable, FileLocked},
      {ERROR_FILE_EXISTS, true, writable, FileAlreadyExists},
      {ERROR_INVALID_PARAMETER, false, writable, FileInvalidParameter},
      {ERROR_INVALID_NAME, false, writable, FileInvalidName},
      {ERROR_DISK_FULL, true, writable, FileUnknownError},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileErrorFromSystem(c.Error, c.Write, c.Name), c.Code) << c.Error;
  }
}

// A closed file fails reads with its own text before any size check.
TEST_F(DiskFileTest, ReadAndWriteFailuresSayWhy) {
  const String path = scratch_ / "four.bin";
  ASSERT_TRUE(WriteRaw(path, "1234"));
  char buffer[16];
  DiskFile file;
  EXPECT_FALSE(file.Read(buffer, 1));
  EXPECT_EQ(Std(file.LastError()), "File not open");

  ASSERT_EQ(file.Open(path, kOpenForReading), FileOk);
  // The file holds 4 bytes, so a 10-byte read from position 0 passes the end.
  EXPECT_FALSE(file.Read(buffer, 10));
  EXPECT_EQ(Std(file.LastError()), "Read past end of file");
  EXPECT_FALSE(file.ReadBlock(buffer, -3));
  EXPECT_EQ(Std(file.LastError()), "Illegal block size -3");
  EXPECT_FALSE(file.ReadBlock(nullptr, 2));
  EXPECT_EQ(Std(file.LastError()), "NULL block pointer");
  // Zero-length reads and writes succeed even though this handle was opened with NoWrite.
  EXPECT_TRUE(file.ReadBlock(buffer, 0));
  EXPECT_TRUE(file.Write(buffer, 0));
  EXPECT_FALSE(file.Write(buffer, -1));
  EXPECT_EQ(Std(file.LastError()), "Illegal block size");
  // kOpenForReading includes NoWrite, so Write and SetEnd both fail with the same access text.
  EXPECT_FALSE(file.Write("x", 1));
  EXPECT_EQ(Std(file.LastError()), "Write access denied");
  EXPECT_FALSE(file.SetEnd());
  EXPECT_EQ(Std(file.LastError()), "Write access denied");

  // Reopening without Close relies on Open closing the previous file. Writing "ab" at position 0
  // then overwrites two bytes without truncating: "1234" becomes "ab34".
  ASSERT_EQ(file.Open(path, OpenExisting | NoRead), FileOk);
  EXPECT_FALSE(file.Read(buffer, 1));
  EXPECT_EQ(Std(file.LastError()), "Read access denied");
  EXPECT_TRUE(file.WriteText("ab"));
  EXPECT_TRUE(file.WriteText(nullptr));
  file.Close();
  EXPECT_EQ(ReadRaw(path), "ab34");
}

// Closed, Position and Size report -1, and AtEnd is true while BeforeEnd is false.
TEST_F(DiskFileTest, PositionsAndSizes) {
  const String path = scratch_ / "positions.bin";
  ASSERT_TRUE(WriteRaw(path, "0123456789"));
  DiskFile file;
  EXPECT_EQ(file.Position(), -1);
  EXPECT_EQ(file.Size(), -1);
  EXPECT_TRUE(file.AtEnd());
  EXPECT_FALSE(file.BeforeEnd());
  ASSERT_EQ(file.Open(path, kOpenForUpdating | SeekToEnd), FileOk);
  EXPECT_EQ(file.Position(), 10);
  EXPECT_EQ(file.Size(), 10);
  EXPECT_TRUE(file.AtEnd());
  EXPECT_TRUE(file.Seek(2));
  EXPECT_TRUE(file.BeforeEnd());
  // The end is 10, so an offset of -3 lands at 7.
  EXPECT_TRUE(file.SeekFromEnd(-3));
  EXPECT_EQ(file.Position(), 7);

  // An empty stack gives kNothingSaved and does not move the position.
  EXPECT_EQ(file.RestorePosition(), kNothingSaved);
  EXPECT_EQ(file.Position(), 7);
  // Saved positions form a stack. SavePosition(1) pushes 7 and moves to 1. SavePositionAndSeekEnd
  // pushes 1 and moves to 10. The restores then pop 1, then 7, then nothing.
  EXPECT_TRUE(file.SavePosition(1));
  EXPECT_TRUE(file.SavePositionAndSeekEnd());
  EXPECT_EQ(file.Position(), 10);
  EXPECT_EQ(file.RestorePosition(), 1);
  EXPECT_EQ(file.Position(), 1);
  EXPECT_EQ(file.RestorePosition(), 7);
  EXPECT_EQ(file.RestorePosition(), kNothingSaved);

  char pair[2];
  // ReadAt returns bytes 4 and 5 and leaves the position at 7.
  EXPECT_TRUE(file.ReadAt(4, pair, 2));
  EXPECT_EQ(std::string(pair, 2), "45");
  EXPECT_EQ(file.Position(), 7);
  String text;
  EXPECT_TRUE(file.ReadRange(3, 4, text));
  EXPECT_EQ(Std(text), "3456");
  // Bytes 8 to 10 are needed but the file ends at 10, so the range fails rather than coming back
  // short.
  EXPECT_FALSE(file.ReadRange(8, 3, text));
  EXPECT_TRUE(file.ReadLast(2, text));
  EXPECT_EQ(Std(text), "89");
  // Asking for more than the size returns all 10 bytes.
  EXPECT_TRUE(file.ReadLast(50, text));
  EXPECT_EQ(Std(text), "0123456789");

  // The file grows to "0123456789ab" while the position stays 7. Cutting at 5 then drops the
  // appended bytes too, leaving "01234".
  EXPECT_TRUE(file.AppendText("ab"));
  EXPECT_EQ(file.Position(), 7);
  EXPECT_TRUE(file.Seek(5));
  EXPECT_TRUE(file.SetEnd());
  EXPECT_TRUE(file.Flush());
  file.Close();
  EXPECT_EQ(ReadRaw(path), "01234");
}

// An empty file counts as ending with a break and gets nothing. A lone CR or a lone LF also
// counts. Only "abc" gains CR LF.
TEST_F(DiskFileTest, LineBreakAtTheEnd) {
  const struct {
    const char* Before;
    bool Ends;
    const char* After;
  } cases[] = {{"", true, ""},
               {"a\r\n", true, "a\r\n"},
               {"a\n", true, "a\n"},
               {"a\r", true, "a\r"},
               {"abc", false, "abc\r\n"}};
  // The same path is reused; WriteRaw replaces its contents for each case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Before);
    const String path = scratch_ / "lines.txt";
    ASSERT_TRUE(WriteRaw(path, c.Before));
    DiskFile file;
    ASSERT_EQ(file.Open(path, kOpenForUpdating), FileOk);
    EXPECT_EQ(file.EndsWithLineBreak(), c.Ends);
    EXPECT_TRUE(file.EnsureLineBreakAtEnd());
    // EnsureLineBreakAtEnd leaves the position where Open put it.
    EXPECT_EQ(file.Position(), 0);
    file.Close();
    EXPECT_EQ(ReadRaw(path), c.After);
  }
}

// With LoadIntoMemory, reads and writes go to the image and the disk stays unchanged until Close.
TEST_F(DiskFileTest, MemoryImageIsStoredOnCloseOnlyWhenChanged) {
  const String path = scratch_ / "image.bin";
  ASSERT_TRUE(WriteRaw(path, "abcdef"));
  DiskFile file;
  ASSERT_EQ(file.Open(path, kOpenForUpdating | LoadIntoMemory), FileOk);
  EXPECT_TRUE(file.InMemory());
  char three[3];
  EXPECT_TRUE(file.Read(three, 3));
  EXPECT_EQ(std::string(three, 3), "abc");
  // Reading 3 bytes puts the position at 3. "XYZW" then overwrites "def" and adds one byte:
  // "abcXYZW", size 7.
  EXPECT_TRUE(file.Write("XYZW", 4));  // past the old end
  EXPECT_EQ(file.Size(), 7);
  EXPECT_EQ(ReadRaw(path), "abcdef");  // nothing stored yet
  EXPECT_TRUE(file.Seek(1));
  char four[4] = {'-', '-', '-', '-'};
  // From 5 only two bytes remain. The read fails, but the buffer receives "ZW" followed by zeros
  // and the position moves to the end, 7.
  EXPECT_TRUE(file.Seek(5));
  EXPECT_FALSE(file.Read(four, 4));
  EXPECT_EQ(Std(file.LastError()), "Read past end of file");
  EXPECT_EQ(std::string(four, 4), std::string("ZW\0\0", 4));
  EXPECT_EQ(file.Position(), 7);
  EXPECT_TRUE(file.Seek(6));
  // Cutting at 6 leaves "abcXYZ", which Close stores.
  EXPECT_TRUE(file.SetEnd());
  file.Close();
  EXPECT_EQ(ReadRaw(path), "abcXYZ");

  // Unchanged, the image is not written back: a file changed meanwhile keeps its bytes.
  ASSERT_EQ(file.Open(path, kOpenForUpdating | LoadIntoMemory), FileOk);
  // The image was never changed, so Close must not write it back over the file's new contents.
  ASSERT_TRUE(WriteRaw(path, "other"));
  file.Close();
  EXPECT_EQ(ReadRaw(path), "other");
  // A missing file fails at the open with its usual code, before any image is read.
  EXPECT_EQ(file.Open(scratch_ / "missing", kOpenForReading | LoadIntoMemory), FileNotFound);
}

TEST_F(DiskFileTest, LargeWritesArriveWhole) {
  // 3 MiB plus 7 bytes, with a pattern that shifts every 4096 bytes, so a misplaced block would
  // not compare equal.
  std::string bytes(3 * 1048576 + 7, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
  const String path = scratch_ / "large.bin";
  EXPECT_TRUE(WriteWholeFile(path, bytes.data(), static_cast<int>(bytes.size())));
  EXPECT_EQ(ReadRaw(path), bytes);
  EXPECT_TRUE(FileEqualsMemory(path, bytes.data(), static_cast<int>(bytes.size())));
  // Flipping one bit at offset 1228805, deep inside the file, must make the comparison fail.
  bytes[300 * 4096 + 5] ^= 1;
  EXPECT_FALSE(FileEqualsMemory(path, bytes.data(), static_cast<int>(bytes.size())));
  // A length one short of the file's size is also a mismatch.
  EXPECT_FALSE(FileEqualsMemory(path, bytes.data(), static_cast<int>(bytes.size()) - 1));
  EXPECT_FALSE(FileEqualsMemory(scratch_ / "missing", "", 0));
}

// Each temporary mode must place a "QEL"-prefixed file in the expected directory, and the file
// must take writes.
TEST_F(DiskFileTest, TemporaryNames) {
  ASSERT_TRUE(WriteRaw(scratch_ / "beside.txt", "x"));
  const struct {
    String Name;
    uint32_t Mode;
    String Directory;
  } cases[] = {
      {String(), TempInTempDir, TemporaryDirectory()},
      {scratch_.Path(), TempInGivenDir, scratch_.Path()},
      {scratch_ / "beside.txt", TempBesideFile, scratch_.Path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    DiskFile file;
    ASSERT_EQ(file.Open(c.Name, c.Mode), FileOk);
    EXPECT_TRUE(IsSameDirectory(DirectoryPart(file.Name()), c.Directory)) << file.Name().c_str();
    EXPECT_TRUE(FileNamePart(file.Name()).StartsWith("QEL"));
    EXPECT_TRUE(file.WriteText("temporary"));
    file.Close();
    EXPECT_EQ(ReadRaw(file.Name()), "temporary");
    DeleteFileA(file.Name().c_str());
  }
  DiskFile file;
  EXPECT_NE(file.Open(scratch_ / "missing-dir", TempInGivenDir), FileOk);
  // InTempDir joins this relative name to the temporary directory. The check at 538 reads the
  // result through scratch_, so this relies on the scratch directory lying directly in the
  // temporary directory.
  const String relative = FileNamePart(scratch_.Path()) + "\\in-temp.txt";
  ASSERT_EQ(file.Open(relative, InTempDir | CreateAlways), FileOk);
  EXPECT_EQ(Std(file.Name()), Std(JoinPath(TemporaryDirectory(), relative)));
  file.Close();
  EXPECT_EQ(ReadRaw(scratch_ / "in-temp.txt"), "");
}

// A probe reports FileOk yet leaves nothing open.
TEST_F(DiskFileTest, ProbeClosesAtOnce) {
  const String path = scratch_ / "probe.txt";
  ASSERT_TRUE(WriteRaw(path, "x"));
  DiskFile file;
  EXPECT_EQ(file.Open(path, kOpenToProbe), FileOk);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(FileExists(path));
  EXPECT_FALSE(FileExists(scratch_ / "missing.txt"));
  // A directory and an empty name both count as absent.
  EXPECT_FALSE(FileExists(scratch_.Path()));
  EXPECT_FALSE(FileExists(String()));
}

TEST_F(DiskFileTest, WholeFileHelpers) {
  String text("stale");
  EXPECT_EQ(ReadWholeFile(String(), text), FileInvalidName);
  EXPECT_EQ(ReadWholeFile(scratch_ / "missing", text), FileNotFound);
  // After the FileNotFound failure the stale text has been emptied.
  EXPECT_TRUE(text.IsEmpty());
  ASSERT_TRUE(WriteRaw(scratch_ / "empty", ""));
  EXPECT_EQ(ReadWholeFile(scratch_ / "empty", text), FileOk);
  EXPECT_TRUE(text.IsEmpty());

  EXPECT_FALSE(WriteWholeFile(String(), "x", 1));
  // kToEnd takes strlen, which stops at the embedded NUL, so only "text" is written.
  EXPECT_TRUE(WriteWholeFile(scratch_ / "whole", "text\0hidden", kToEnd));
  EXPECT_EQ(ReadWholeFile(scratch_ / "whole", text), FileOk);
  EXPECT_EQ(Std(text), "text");
  // The String overload uses the string's length, so the NUL and "b" are kept.
  EXPECT_TRUE(WriteWholeFile(scratch_ / "whole", String("a\0b", 3)));
  EXPECT_EQ(ReadRaw(scratch_ / "whole"), std::string("a\0b", 3));

  String created;
  EXPECT_TRUE(WriteTemporaryFile("temp", kToEnd, created));
  EXPECT_TRUE(IsSameDirectory(DirectoryPart(created), TemporaryDirectory()));
  EXPECT_EQ(ReadRaw(created), "temp");
  DeleteFileA(created.c_str());
}

// kAppendMustExist on an absent file fails without creating one; ReadRaw reports "<missing>" for
// it.
TEST_F(DiskFileTest, AppendTextToFile) {
  const String log = scratch_ / "append.log";
  EXPECT_FALSE(AppendTextToFile(log, "x", kAppendMustExist));
  EXPECT_EQ(ReadRaw(log), "<missing>");
  // On a new, empty file kAppendOnNewLine adds no break. "second" gets CR LF because "first" has
  // none. "fourth" gets none because " third\n" already ends with LF.
  EXPECT_TRUE(AppendTextToFile(log, "first", kAppendOnNewLine));
  EXPECT_EQ(ReadRaw(log), "first");
  EXPECT_TRUE(AppendTextToFile(log, "second", kAppendOnNewLine | kAppendMustExist));
  EXPECT_EQ(ReadRaw(log), "first\r\nsecond");
  EXPECT_TRUE(AppendTextToFile(log, " third\n", 0));
  EXPECT_TRUE(AppendTextToFile(log, "fourth", kAppendOnNewLine));
  EXPECT_EQ(ReadRaw(log), "first\r\nsecond third\nfourth");

  // A file another program holds fails at the open, without the ten write attempts.
  const UniqueFileHandle holder(CreateFileA(log.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  pauses_.Pauses.clear();
  EXPECT_FALSE(AppendTextToFile(log, "fifth", 0));
  // The five 100 ms pauses match the locked-open list of the earlier test, so the failure happened
  // at the open.
  EXPECT_EQ(pauses_.Pauses, Pauses({100, 100, 100, 100, 100}));
}

// Wine on Linux has no creation time to set: a file reports another one whatever was set.
bool SystemKeepsCreationTimes(const String& probe) {
  // Sets a fixed creation time on an empty probe file and reports whether reading it back returns
  // the same value.
  if (!WriteRaw(probe, "")) return false;
  const UniqueFileHandle file(CreateFileA(probe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  FILETIME set = {0x12345600, 0x01C00000};
  FILETIME creation, access, write;
  return SetFileTime(file.Get(), &set, nullptr, nullptr) &&
         GetFileTime(file.Get(), &creation, &access, &write) &&
         CompareFileTime(&creation, &set) == 0;
}

// Times are set as local DateTime values and read back through GetFileTime, then converted with
// DateTimeFromFileTime.
TEST_F(DiskFileTest, TimesAreGivenInLocalTime) {
  const String path = scratch_ / "times.txt";
  DiskFile file;
  ASSERT_EQ(file.Open(path, kOpenForReplacing), FileOk);
  EXPECT_TRUE(file.WriteText("dated"));
  DateTime written;
  written.Year = 2007;
  written.Month = 6;
  written.Day = 5;
  written.Hour = 14;
  written.Minute = 3;
  written.Second = 8;
  DateTime created = written;
  created.Year = 2001;
  // The write time is set first; its flush keeps the later Close from moving it.
  EXPECT_TRUE(file.SetLastWriteTime(written));
  EXPECT_TRUE(file.SetCreationTime(created));
  EXPECT_FALSE(file.SetLastWriteTime(DateTime()));
  file.Close();

  FILETIME creation, access, write;
  {
    const UniqueFileHandle handle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(handle);
    ASSERT_TRUE(GetFileTime(handle.Get(), &creation, &access, &write));
  }
  EXPECT_EQ(CompareDateTimes(DateTimeFromFileTime(write), written), 0);
  if (SystemKeepsCreationTimes(scratch_ / "probe.txt")) {
    EXPECT_EQ(CompareDateTimes(DateTimeFromFileTime(creation), created), 0);
  } else {
    printf("note: this system keeps no creation times; the one set is not checked\n");
  }
}

// The name contains printf directives, and the expected output requires them printed as they
// stand, followed by the directory-missing text. The process must exit with code 1.
TEST(DiskFileDeathTest, RequiredFileMissingEndsTheProcess) {
  EXPECT_EXIT(
      {
        SetFatalSink(PrintFatalTextAndExit);
        DiskFile file;
        (void)file.OpenRequired("C:\\no-such-dir\\%s%n.dat", kOpenForReading | FatalIfFails);
      },
      ::testing::ExitedWithCode(1),
      "fatal text=Failed to open required file:<CR><LF>C:.no-such-dir.%s%n.dat<CR><LF><CR><LF>"
      "The directory does not exist.\\|");
}

// Without FatalIfFails, OpenRequired behaves like Open and returns the failure code.
TEST(DiskFileRequired, WithoutFatalIfFailsTheFailureIsReturned) {
  DiskFile file;
  EXPECT_EQ(file.OpenRequired("C:\\no-such-file.dat", kOpenForReading), FileNotFound);
  EXPECT_EQ(Std(file.LastError()), "The file was not found.");
}

}  // namespace
}  // namespace qelu
