/*
 * Tests WriteInstalledFile, which writes an installed file's content, time and attributes. Each
 * test writes into a scratch directory and checks what reached the disk, the user report in
 * report_, the install log and the restart flag in run_. Some targets are held open without
 * sharing so the write fails. Those tests check that the failure is reported, or that the file is
 * registered for replacement at the next start, depending on whether the file existed before and
 * on the product flags.
 */
#include "actions/write_installed_file_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "actions/file_phase_test_support_win32.h"
#include "archive/archive_settings.h"
#include "core/file_system_win32.h"

namespace qelu {
namespace {

// The default time given to every write; tests compare the file's recorded times against it.
constexpr DateTime kPackedTime{2021, 3, 4, 5, 6, 8};

class WriteInstalledFileTest : public FilePhaseTestBase, public ::testing::Test {
 protected:
  WriteOutcome Write(const String& path, const std::string& content, uint32_t attributes,
                     bool existed_before, const DateTime& time = kPackedTime) {
    // The content size is passed as an int, so a negative size can only be tested by calling
    // WriteInstalledFile directly.
    return WriteInstalledFile(run_, path, content.data(), static_cast<int>(content.size()), time,
                              report_, attributes, existed_before);
  }
  // Holds path open without sharing, as a running program holds its own file.
  UniqueFileHandle Lock(const String& path) {
    // Share mode 0 makes every other open of the file fail with a sharing violation until the
    // handle closes, and OPEN_EXISTING keeps this from creating the file.
    return UniqueFileHandle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  // Collects the paragraphs shown to the user; tests compare its exact text, including the CRLF
  // line ends.
  String report_;
};

// Each case writes a new file that did not exist before, then checks its content, its attributes
// and whether its last-write time equals kPackedTime.
TEST_F(WriteInstalledFileTest, ContentTimesAndAttributesLand) {
  const struct {
    const char* What;
    uint32_t Attributes;
    DateTime Time;
    DWORD Expected;
    bool TimeApplied;
  } cases[] = {
      {"attributes kept", kKeepAttributes, kPackedTime, FILE_ATTRIBUTE_ARCHIVE, true},
      {"read-only and archive", 0x21, kPackedTime, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE,
       true},
      {"hidden and archive", 0x22, kPackedTime, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
       true},
      // Bits outside read-only, hidden, system, archive, temporary and offline are not applied.
      {"directory and compressed bits ignored", 0x810 | 0x21, kPackedTime,
       FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, true},
      {"a time without a time of day is not applied", kKeepAttributes,
       DateTime{2021, 3, 4, -1, 0, 0}, FILE_ATTRIBUTE_ARCHIVE, false},
      {"a time without a date is not applied", kKeepAttributes, DateTime{0, 0, 0, 5, 6, 8},
       FILE_ATTRIBUTE_ARCHIVE, false},
  };
  // Numbers the files so that each case writes a fresh path and no case sees an earlier case's
  // attributes.
  int n = 0;
  for (const auto& c : cases) {
    const String path = scratch_ / String::Formatted("file%d.bin", ++n).c_str();
    const std::string content = std::string("content of ") + c.What;
    ASSERT_EQ(Write(path, content, c.Attributes, false, c.Time), WriteOutcome::kWritten) << c.What;
    EXPECT_EQ(ReadRaw(path), content) << c.What;
    // Even with kKeepAttributes the new file reads back with only the archive attribute set.
    EXPECT_EQ(GetFileAttributesA(path.c_str()), c.Expected) << c.What;
    const DateTime written = LastWriteOf(path);
    // The time counts as applied only when the recorded time compares equal to kPackedTime. The
    // two cases named as lacking a time of day or a date expect any other time.
    EXPECT_EQ(CompareDateTimes(written, kPackedTime) == 0, c.TimeApplied) << c.What;
    // Clears read-only and hidden so the file does not keep them after its case.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  // No case in the table fails, so neither the report nor the install log gains text.
  EXPECT_EQ(Text(report_), "");
  EXPECT_EQ(Text(run_.InstallLog), "");
}

// A zero-length content must still be created, and its creation time is set to the packed time
// along with its last-write time.
TEST_F(WriteInstalledFileTest, CreationTimeTooAndAnEmptyFile) {
  const String path = scratch_ / "empty.dat";
  ASSERT_EQ(Write(path, "", kKeepAttributes, false), WriteOutcome::kWritten);
  EXPECT_EQ(ReadRaw(path), "");
  const UniqueFileHandle file(
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  FILETIME creation{}, access{}, write{};
  ASSERT_TRUE(GetFileTime(file.Get(), &creation, &access, &write));
  EXPECT_EQ(CompareDateTimes(DateTimeFromFileTime(creation), kPackedTime), 0);
}

// The old content is longer than the new, so reading back exactly "new" shows the file was
// truncated, not written over in place. With kFlagVerifyWrites the read-back check passes and adds
// nothing to the report.
TEST_F(WriteInstalledFileTest, OverwritesAndVerifies) {
  const String path = scratch_ / "over.txt";
  ASSERT_TRUE(WriteRaw(path, "an older and longer content"));
  run_.ProductFlags = kFlagVerifyWrites;
  ASSERT_EQ(Write(path, "new", kKeepAttributes, true), WriteOutcome::kWritten);
  EXPECT_EQ(ReadRaw(path), "new");
  EXPECT_EQ(Text(report_), "");
}

// A size of -1 is refused before any file is created, so the path still has no attributes
// afterwards.
TEST_F(WriteInstalledFileTest, ANegativeSizeWritesNothing) {
  const String path = scratch_ / "negative.bin";
  EXPECT_EQ(WriteInstalledFile(run_, path, "x", -1, kPackedTime, report_, kKeepAttributes, true),
            WriteOutcome::kNegativeSize);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The lock sits in an inner scope so it is released before the content is read back. The target
// did not exist before and no replace flag is set, so the failure only goes to the report.
TEST_F(WriteInstalledFileTest, AnUnwritableTargetFailsWithAPlainParagraph) {
  const String path = scratch_ / "taken.txt";
  ASSERT_TRUE(WriteRaw(path, "old"));
  {
    const UniqueFileHandle lock = Lock(path);
    ASSERT_TRUE(lock);
    // Not there before and no replacement of missing files: nothing is registered.
    ASSERT_EQ(Write(path, "new", kKeepAttributes, false), WriteOutcome::kNotWritten);
  }
  EXPECT_EQ(ReadRaw(path), "old");
  // Sets the thread's last error so that LastErrorText yields the same system text the writer
  // recorded for the sharing violation.
  SetLastError(ERROR_SHARING_VIOLATION);
  // The expected paragraph is a CRLF, the "<31>" marker with the path, then the error text, each
  // ending in CRLF.
  EXPECT_EQ(Text(report_), "\r\n<31> " + Text(path) + "\r\n" + Text(LastErrorText()) + "\r\n");
  EXPECT_EQ(Text(run_.InstallLog), "");
  EXPECT_FALSE(Has(run_.ProductFlags, kFlagRestartRequired));
}

TEST_F(WriteInstalledFileTest,
       BlockingAttributesOfAnUnwritableTargetAreClearedOnlyWhenTheFlagAsks) {
  const DWORD blocking = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  // Runs once without and once with kFlagClearBlockingAttributes on a locked file that carries
  // read-only, hidden and system.
  for (const bool clear : {false, true}) {
    const String path = scratch_ / (clear ? "cleared.txt" : "kept.txt");
    ASSERT_TRUE(WriteRaw(path, "old"));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), blocking | FILE_ATTRIBUTE_ARCHIVE));
    // Assigned, not combined, so the first iteration's flag does not carry into the second.
    run_.ProductFlags = clear ? kFlagClearBlockingAttributes : 0;
    {
      const UniqueFileHandle lock = Lock(path);
      ASSERT_TRUE(lock);
      ASSERT_EQ(Write(path, "new", kKeepAttributes, false), WriteOutcome::kNotWritten);
    }
    // The write still fails because of the lock. Only with the flag are the three blocking bits
    // gone afterwards; archive stays set either way.
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & blocking, clear ? 0 : blocking) << clear;
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_ARCHIVE,
              static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// A locked target that existed before is not reported to the user. Its paragraph goes to the
// install log together with the registration lines, and the restart flag is set.
TEST_F(WriteInstalledFileTest, ALockedTargetThatExistedIsReplacedAtTheNextStart) {
  const String path = scratch_ / "in use.dll";
  ASSERT_TRUE(WriteRaw(path, "running"));
  const UniqueFileHandle lock = Lock(path);
  ASSERT_TRUE(lock);
  // Seeds both texts so the test shows the report is left unchanged and the log is appended to,
  // not replaced.
  report_ = "earlier\r\n";
  run_.InstallLog = "log\r\n";

  ASSERT_EQ(Write(path, "replacement", kKeepAttributes, true), WriteOutcome::kNotWritten);
  EXPECT_EQ(Text(report_), "earlier\r\n");
  const std::string log = Text(run_.InstallLog);
  const String temporary = RegisteredTemporaryFile(run_.InstallLog);
  ASSERT_FALSE(temporary.IsEmpty()) << log;
  SetLastError(ERROR_SHARING_VIOLATION);
  // The log text must match exactly: the failure paragraph, the registration line, the temporary
  // file's name, and the reboot notice with a closing blank line.
  EXPECT_EQ(log, "log\r\n\r\n<31> " + Text(path) + "\r\n" + Text(LastErrorText()) + "\r\n\"" +
                     Text(path) + "\" has been successfully registered for replacement.\r\n" +
                     "Temporary file is \"" + Text(temporary) +
                     "\"\r\nReboot will be required.\r\n\r\n");
  // The temporary file is named by its short path form.
  EXPECT_EQ(Text(temporary), Text(ShortPath(temporary)));
  EXPECT_EQ(ReadRaw(temporary), "replacement");
  EXPECT_TRUE(Has(run_.ProductFlags, kFlagRestartRequired));
  // The pending rename list must pair the temporary file with the target in the exact form
  // searched for here.
  const std::string pending = PendingRenames();
  EXPECT_NE(pending.find(Text(temporary) + "|!\\??\\" + Text(path) + "|"), std::string::npos)
      << pending;
}

// A locked target that did not exist before is only reported, unless kFlagReplaceMissingAtRestart
// is set. Then it is registered like an existing file and the report stays empty.
TEST_F(WriteInstalledFileTest, ALockedTargetThatWasMissingIsReplacedOnlyWhenTheFlagAsks) {
  const String path = scratch_ / "appeared.dll";
  ASSERT_TRUE(WriteRaw(path, "someone else's"));
  const UniqueFileHandle lock = Lock(path);
  ASSERT_TRUE(lock);

  ASSERT_EQ(Write(path, "ours", kKeepAttributes, false), WriteOutcome::kNotWritten);
  EXPECT_NE(Text(report_).find("<31> " + Text(path)), std::string::npos);
  EXPECT_EQ(Text(run_.InstallLog), "");
  EXPECT_EQ(PendingRenames().find(Text(path)), std::string::npos);
  EXPECT_FALSE(Has(run_.ProductFlags, kFlagRestartRequired));

  // Empties the report so the second half can check that registering adds nothing to it.
  report_.Clear();
  run_.ProductFlags = kFlagReplaceMissingAtRestart;
  ASSERT_EQ(Write(path, "ours", kKeepAttributes, false), WriteOutcome::kNotWritten);
  EXPECT_EQ(Text(report_), "");
  EXPECT_FALSE(RegisteredTemporaryFile(run_.InstallLog).IsEmpty()) << Text(run_.InstallLog);
  EXPECT_NE(PendingRenames().find(Text(path)), std::string::npos);
  EXPECT_TRUE(Has(run_.ProductFlags, kFlagRestartRequired));
}

// When no delayed move is available, the failed registration goes to the report after the failure
// paragraph. The temporary file is deleted, the log stays empty and no restart is flagged.
TEST_F(WriteInstalledFileTest,
       AReplacementThatCannotBeRegisteredIsReportedAndLeavesNoTemporaryFile) {
  const String path = scratch_ / "stuck.dll";
  ASSERT_TRUE(WriteRaw(path, "running"));
  UniqueFileHandle lock = Lock(path);
  ASSERT_TRUE(lock);
  // The NT family without MoveFileExA and without wininit.exe has no way to move at restart.
  const DelayedOperationSupport without_move{true, nullptr};
  // The replaced seams last until the end of this test's scope.
  const ScopedSeams no_delayed_move(Seams{.DelayedOperations = &without_move});

  ASSERT_EQ(Write(path, "replacement", kKeepAttributes, true), WriteOutcome::kNotWritten);
  // Releases the lock so the target's old content can be read back at the end.
  lock.Reset();
  const std::string report = Text(report_);
  const std::string prefix =
      "Failed to register '" + Text(path) + "' for replacement with " + "temporary file '";
  const size_t at = report.find(prefix);
  ASSERT_NE(at, std::string::npos) << report;
  const size_t from = at + prefix.size();
  // Takes the temporary file's name from the text between the prefix and the next single quote.
  const std::string temporary = report.substr(from, report.find('\'', from) - from);
  EXPECT_EQ(GetFileAttributesA(temporary.c_str()), INVALID_FILE_ATTRIBUTES) << temporary;
  // The failure paragraph must be the first thing in the report, before the registration failure
  // text.
  EXPECT_EQ(report.substr(0, at).find("\r\n<31> " + Text(path) + "\r\n"), 0u) << report;
  EXPECT_EQ(Text(run_.InstallLog), "");
  EXPECT_FALSE(Has(run_.ProductFlags, kFlagRestartRequired));
  EXPECT_EQ(ReadRaw(path), "running");
}

TEST_F(WriteInstalledFileTest, AFileThatNeverReadsBackAsWrittenIsReportedWithoutAnErrorText) {
  // The null device takes every byte and reads back as empty.
  run_.ProductFlags = kFlagVerifyWrites;
  // Writing to the null device succeeds, but verifying reads back nothing. The write is reported
  // as not written with the path only, and no error text or leading blank line precedes it.
  ASSERT_EQ(Write("NUL", "lost", kKeepAttributes, true), WriteOutcome::kNotWritten);
  EXPECT_EQ(Text(report_), "<31> NUL\r\n\r\n");
  EXPECT_EQ(Text(run_.InstallLog), "");
}

}  // namespace
}  // namespace qelu
