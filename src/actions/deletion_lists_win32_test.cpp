/*
 * Runs the deletion lists over real files in a scratch install directory. Each file is made with a
 * chosen size and last-write time, the entries are run, and the test compares the files that
 * remain and the exact install log. The run_, scratch_ and nt_family_ fixture comes from
 * FilePhaseTestBase. Each loop case clears the log and makes its files again, since the case
 * before may have deleted them. Locked files, links that lead out of the tree, blocking attributes
 * and an invalid date cover the ways a deletion fails or stops.
 */
#include "actions/deletion_lists_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <string>

#include "actions/deletion_spec.h"
#include "actions/file_phase_test_support_win32.h"
#include "core/directory_link_test_support_win32.h"
#include "core/file_system_win32.h"

namespace qelu {
namespace {

// Three moments around the morning of one day, so a condition on that day splits the files: one
// before it, one on it, one after.
constexpr DateTime kDayBefore{2007, 6, 14, 23, 59, 59};
constexpr DateTime kMorning{2007, 6, 15, 8, 0, 0};
constexpr DateTime kDayAfter{2007, 6, 16, 0, 0, 0};

// By default the condition is 0, with no value and no options. That judges nothing and deletes
// every match, as the first row of the conditions table shows.
FileDeletion Entry(const char* specification, int8_t condition = 0, const char* value = "",
                   uint32_t options = 0) {
  FileDeletion entry;
  entry.Specification = specification;
  entry.Condition = condition;
  entry.ConditionValue = value;
  entry.DeletionOptions = options;
  return entry;
}

class DeletionListsTest : public FilePhaseTestBase, public ::testing::Test {
 protected:
  DeletionListsTest() {
    // RunDeletionLists takes relative specifications from this directory.
    run_.InstallDir = scratch_ / "app";
    CreateDirectoryA(run_.InstallDir.c_str(), nullptr);
  }

  String Path(const char* relative) const { return JoinPath(run_.InstallDir, relative); }

  // A file of size bytes whose last write is at the local time given.
  String Make(const char* relative, size_t size = 1, const DateTime& time = kMorning) {
    const String path = Path(relative);
    EXPECT_TRUE(CreateDirectoryChain(DirectoryPart(path))) << relative;
    EXPECT_TRUE(WriteRaw(path, std::string(size, 'x'))) << relative;
    EXPECT_TRUE(SetLastWrite(path, time)) << relative;
    return path;
  }

  ArchiveCode Delete(std::initializer_list<FileDeletion> entries) {
    Vector<FileDeletion> list;
    for (const FileDeletion& entry : entries) list.Add(entry);
    return RunDeletionLists(run_, list);
  }

  // The log lines of files deleted, in this order.
  std::string DeletedLines(std::initializer_list<const char*> relatives) const {
    std::string lines;
    for (const char* relative : relatives) lines += "Deleted file: " + Std(Path(relative)) + "\r\n";
    return lines;
  }

  // The names among names whose files are still there, separated by spaces.
  std::string Remaining(std::initializer_list<const char*> names) const {
    std::string out;
    for (const char* name : names) {
      if (!PathExists(Path(name))) continue;
      if (!out.empty()) out += ' ';
      out += name;
    }
    return out;
  }
};

// Real last-write times and sizes reach the conditions; the comparisons themselves are covered by
// the tests of JudgeDeletion.
TEST_F(DeletionListsTest, ConditionsOverTheFilesDatesAndSizes) {
  // Each row gives the files left by one condition over old.dat (10 bytes, the day before),
  // day.dat (100 bytes, 8:00) and new.dat (1000 bytes, the day after). For example, condition 5
  // with "1,000" deletes only new.dat, so the comma is read as a thousands separator and 1000
  // itself qualifies. Condition 3 at 7:59:59 keeps day.dat, which was written one second later.
  const struct {
    int8_t Condition;
    const char* Value;
    const char* Remaining;
  } cases[] = {
      {0, "", ""},
      {1, "6/15/2007", "new.dat old.dat"},
      {2, "June 15, 2007", "old.dat"},
      {3, "2007/6/15 8:00:00", "new.dat"},
      {3, "6/15/2007 7:59:59 am", "day.dat new.dat"},
      {4, "100", "new.dat old.dat"},
      {5, "1,000", "day.dat old.dat"},
      {5, "0", ""},
      {6, "100", "new.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Condition) + " " + c.Value);
    run_.InstallLog.Clear();
    // The files are made again in each case; one left by the case before is rewritten with the
    // same size and time.
    Make("old.dat", 10, kDayBefore);
    Make("day.dat", 100, kMorning);
    Make("new.dat", 1000, kDayAfter);
    Make("other.txt", 100, kMorning);
    EXPECT_EQ(Delete({Entry("*.dat", c.Condition, c.Value)}), ArchiveCode::kOk);
    EXPECT_EQ(Remaining({"day.dat", "new.dat", "old.dat"}), c.Remaining);
    EXPECT_TRUE(PathExists(Path("other.txt")));
    std::string expected;
    // The expected log follows day, new, old: the order the directory listing is expected to give.
    for (const char* name : {"day.dat", "new.dat", "old.dat"}) {
      if (!PathExists(Path(name))) expected += DeletedLines({name});
    }
    EXPECT_EQ(Std(run_.InstallLog), expected);
  }
  // No case may reach the report or ask for a restart, since every file here can be deleted at
  // once.
  EXPECT_EQ(Std(run_.FailureReport), "");
  EXPECT_FALSE(Has(run_.ProductFlags, kFlagRestartRequired));
}

// The directory's own files first, then each subdirectory's in the order the listing gives them;
// a directory that matches the pattern is entered but never deleted.
TEST_F(DeletionListsTest, RecursionWithTheSuffix) {
  // The third and fourth rows show two rules. A pattern after a semicolon takes the directory of
  // the one before it, so *.txt finds x\keep.txt, not keep.txt. Where the suffix stands decides
  // what recurses: placed after x\*.log, only that pattern recurses; placed at the end, both do.
  const struct {
    const char* Specification;
    std::initializer_list<const char*> Deleted;
  } cases[] = {
      {"%InstallDir%\\*.log", {"a.log"}},
      {"%InstallDir%\\*.log /s",
       {"a.log", "sub.log\\e.log", "x\\b.log", "x\\y\\c.log", "z\\d.log"}},
      {"x\\*.log /S;*.txt", {"x\\b.log", "x\\y\\c.log", "x\\keep.txt"}},
      {"x\\*.log;*.txt /s", {"x\\b.log", "x\\y\\c.log", "x\\keep.txt", "x\\y\\c.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Specification);
    run_.InstallLog.Clear();
    for (const char* name : {"a.log", "keep.txt", "x\\b.log", "x\\keep.txt", "x\\y\\c.log",
                             "x\\y\\c.txt", "z\\d.log", "sub.log\\e.log"}) {
      Make(name);
    }
    EXPECT_EQ(Delete({Entry(c.Specification)}), ArchiveCode::kOk);
    EXPECT_EQ(Std(run_.InstallLog), DeletedLines(c.Deleted));
    for (const char* name : c.Deleted) EXPECT_FALSE(PathExists(Path(name))) << name;
    // keep.txt lies where no row looks for .txt, and sub.log is a directory, so both stay in every
    // case.
    EXPECT_TRUE(PathExists(Path("keep.txt")));
    EXPECT_TRUE(PathExists(Path("sub.log")));
  }
}

// A link inside the tree leads out of it: the walk does not follow it, so what lies behind it
// stays, however its name matches.
TEST_F(DeletionListsTest, RecursionNeverFollowsALinkOutOfTheTree) {
  const String outside = scratch_ / "outside";
  CreateDirectoryA(outside.c_str(), nullptr);
  ASSERT_TRUE(WriteRaw(JoinPath(outside, "o.log"), "keep"));
  Make("a.log");
  const DirectoryLink kind = MakeDirectoryLink(outside, run_.InstallDir, "link");
  // Skipped rather than failed where no kind of directory link can be made.
  if (kind == DirectoryLink::kNone) GTEST_SKIP() << "this system makes no directory links";
  const String link = Path("link");
  // What the walk sees: a directory that is a reparse point.
  const DWORD attributes = GetFileAttributesA(link.c_str());
  ASSERT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  ASSERT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  ASSERT_TRUE(PathExists(Path("link\\o.log")));

  const MatchingFiles found = FindMatchingFiles(Path("*.log"), true);
  // Only a.log is found; the o.log reached through the link is not counted.
  EXPECT_EQ(found.Paths.Count(), 1);
  EXPECT_EQ(Delete({Entry("*.log /s")}), ArchiveCode::kOk);
  EXPECT_EQ(Std(run_.InstallLog), DeletedLines({"a.log"}));
  EXPECT_EQ(ReadRaw(JoinPath(outside, "o.log")), "keep");
  // Only a host link is removed here; the other kinds are left to go with the scratch directory.
  if (kind == DirectoryLink::kHostLink) {
    EXPECT_TRUE(RemoveHostLink(link));
  }
}

TEST_F(DeletionListsTest, AttributesThatBlockDeletionAreCleared) {
  // Each blocking attribute alone, then all three together with ARCHIVE, which is not among those
  // cleared and must not stop the deletion.
  const DWORD attributes[] = {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                              FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE};
  for (const DWORD value : attributes) {
    SCOPED_TRACE(value);
    run_.InstallLog.Clear();
    const String path = Make("held.dll");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), value));
    EXPECT_EQ(Delete({Entry("held.dll")}), ArchiveCode::kOk);
    EXPECT_FALSE(PathExists(path));
    EXPECT_EQ(Std(run_.InstallLog), DeletedLines({"held.dll"}));
  }
}

class LockedFileTest : public DeletionListsTest {
 protected:
  // Members are declared in the order of initialization. First the file is made. It is then held
  // open with no sharing, so any deletion fails with a sharing violation. Then the pending renames
  // are recorded for comparison, and error_ holds the text of that failure, which the log lines
  // quote.
  LockedFileTest()
      : path_(Make("inuse.dll")),
        lock_(CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)),
        renames_before_(PendingRenames()),
        error_(SystemErrorText(ERROR_SHARING_VIOLATION)) {}

  const String path_;
  const UniqueFileHandle lock_;
  const std::string renames_before_;
  const String error_;
};

TEST_F(LockedFileTest, WithoutTheOptionTheFailureIsLogged) {
  ASSERT_TRUE(lock_);
  EXPECT_EQ(Delete({Entry("inuse.dll")}), ArchiveCode::kOk);
  EXPECT_TRUE(PathExists(path_));
  EXPECT_EQ(Std(run_.InstallLog),
            "Failed to delete file '" + Std(path_) + "': " + Std(error_) + "\r\n");
  // Without the option, nothing is registered for the next start.
  EXPECT_EQ(PendingRenames(), renames_before_);
  EXPECT_FALSE(Has(run_.ProductFlags, kFlagRestartRequired));
  EXPECT_EQ(Std(run_.FailureReport), "");
}

TEST_F(LockedFileTest, WithTheOptionItIsDeletedAtTheNextStart) {
  ASSERT_TRUE(lock_);
  EXPECT_EQ(Delete({Entry("inuse.dll", 0, "", kDeleteAtRestartOnFailure)}), ArchiveCode::kOk);
  EXPECT_TRUE(PathExists(path_));
  EXPECT_EQ(Std(run_.InstallLog),
            "File '" + Std(path_) + "' will be deleted after rebooting: " + Std(error_) + "\r\n");
  // The pending renames now name the file.
  EXPECT_NE(PendingRenames().find(Std(path_) + "||"), std::string::npos) << PendingRenames();
  EXPECT_TRUE(Has(run_.ProductFlags, kFlagRestartRequired));
  EXPECT_EQ(Std(run_.FailureReport), "");
}

TEST_F(LockedFileTest, ARegistrationThatFailsGoesToTheFailureReport) {
  ASSERT_TRUE(lock_);
  // The NT family without MoveFileExA and without wininit.exe has no way to delete later.
  nt_family_.MoveFileExEntry = nullptr;
  EXPECT_EQ(Delete({Entry("inuse.dll", 0, "", kDeleteAtRestartOnFailure)}), ArchiveCode::kOk);
  EXPECT_EQ(Std(run_.InstallLog),
            "File '" + Std(path_) + "' will be deleted after rebooting: " + Std(error_) + "\r\n");
  const std::string lead = "Failed to register '" + Std(path_) + "' for deletion: ";
  const std::string report = Std(run_.FailureReport);
  EXPECT_EQ(report.substr(0, lead.size()), lead);
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
  // The failed registration adds no pending rename and asks for no restart; only the report tells
  // of it.
  EXPECT_EQ(PendingRenames(), renames_before_);
  EXPECT_FALSE(Has(run_.ProductFlags, kFlagRestartRequired));
}

// A date condition whose value holds no date ends the installation, but only once a file is
// there to be judged by it; the entries before it have done their work.
TEST_F(DeletionListsTest, AnInvalidDateStopsOnlyWhenAFileIsJudged) {
  Make("first.txt");
  Make("a.dat");
  // none.* matches nothing, so its invalid date is never read. *.dat finds a.dat and stops the run
  // before the fourth entry can delete it.
  EXPECT_EQ(Delete({Entry("first.txt"), Entry("none.*", 2, "never"), Entry("*.dat", 2, "never"),
                    Entry("a.dat")}),
            ArchiveCode::kCorruptDeletionDate);
  EXPECT_EQ(Std(run_.InstallLog), DeletedLines({"first.txt"}));
  EXPECT_TRUE(PathExists(Path("a.dat")));
  // A size condition reads a number out of any text.
  EXPECT_EQ(Delete({Entry("*.dat", 5, "never")}), ArchiveCode::kOk);
  // The 1-byte a.dat goes, just as the value "0" deleted every file in the conditions table.
  EXPECT_FALSE(PathExists(Path("a.dat")));
}

// One entry considers a file once however often it is named; a later entry finds it gone, and its
// condition is then never read.
TEST_F(DeletionListsTest, EachFileOnceForAnEntryAndGoneForTheNext) {
  Make("a.dat");
  Make("b.dat");
  // a.dat is named three times (a.dat, A.DAT and through *.dat) yet logged once. The second
  // entry's value holds no date, so kOk shows it was never judged: a.dat was already gone.
  EXPECT_EQ(Delete({Entry("a.dat;A.DAT\r\n*.dat"), Entry("a.dat", 1, "not a date")}),
            ArchiveCode::kOk);
  EXPECT_EQ(Std(run_.InstallLog), DeletedLines({"a.dat", "b.dat"}));
}

TEST_F(DeletionListsTest, FindMatchingFilesAddsTheSizes) {
  // Sizes of 3, 4 and 50 bytes. Only the .dat files count, so the totals are 3 at the top and 3 +
  // 4 = 7 recursively.
  Make("a.dat", 3);
  Make("sub\\b.dat", 4);
  Make("sub\\c.txt", 50);
  const MatchingFiles top = FindMatchingFiles(Path("*.dat"), false);
  ASSERT_EQ(top.Paths.Count(), 1);
  EXPECT_EQ(top.Paths[0], Path("a.dat"));
  EXPECT_EQ(top.TotalSize, 3u);
  const MatchingFiles all = FindMatchingFiles(Path("*.dat"), true);
  ASSERT_EQ(all.Paths.Count(), 2);
  // The subdirectory's match comes after the top one.
  EXPECT_EQ(all.Paths[1], Path("sub\\b.dat"));
  EXPECT_EQ(all.TotalSize, 7u);
  // A missing directory gives no match rather than an error.
  EXPECT_EQ(FindMatchingFiles(Path("missing\\*.dat"), true).Paths.Count(), 0);
}

TEST_F(DeletionListsTest, ARelativeDefaultDirectoryIsTakenFromTheCurrentOne) {
  Make("a.dat");
  const String saved = CurrentDirectory();
  ASSERT_TRUE(SetCurrentDirectoryA(scratch_.Path().c_str()));
  // With the current directory at scratch_, "app" becomes the install directory the fixture made.
  const Vector<String> paths = ExpandFileSpecification("*.dat", "app");
  // Restored before any assertion can end the test, so a failure does not leave the process in
  // scratch_.
  SetCurrentDirectoryA(saved.c_str());
  ASSERT_EQ(paths.Count(), 1);
  // Compared as paths rather than as texts.
  EXPECT_TRUE(IsSamePath(paths[0], Path("a.dat"))) << paths[0].c_str();
}

}  // namespace
}  // namespace qelu
