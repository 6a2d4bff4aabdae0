/*
 * Tests file removal, moving and delayed operations against the real file system, the registry and
 * the Windows directory's wininit.ini. The fixture gives each test a scratch directory and saves
 * the pending renames and the wininit.ini bytes in SetUp, then restores them in TearDown. TearDown
 * also deletes any wininit.exe a test wrote. Play and PlayNtFamily install seams that set the
 * system family and MoveFileExA the code under test sees, so both the MoveFileExA path and the
 * wininit.ini path run whatever the host reports. Pending renames are read through PendingRenames,
 * where each NUL shows as '|'.
 */
#include "actions/reboot_operations_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "actions/pending_renames_test_support_win32.h"
#include "core/directory_link_test_support_win32.h"
#include "core/file_system_win32.h"
#include "core/file_test_support_win32.h"
#include "core/path_identity_win32.h"
#include "core/seams.h"
#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

// ASSERT_TRUE needs a function returning void, so the write check lives here; a failed write ends
// only this helper, not the calling test.
void WriteFileText(const String& path, const std::string& text) {
  ASSERT_TRUE(WriteRaw(path, text)) << path.c_str();
}

bool Exists(const String& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Expected wininit.ini lines use short names, because AddWininitRename is given ShortPath names.
// When GetShortPathNameA fails or would overflow the buffer, the path is used as given.
std::string Short(const String& path) {
  char buffer[MAX_PATH];
  const DWORD n = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::string(buffer) : std::string(path.c_str());
}

// Each test gets a fresh directory, and the pending renames, the delayed operation support and
// wininit.ini as they were. Runs as both families (scripts/win98-tests.sh).
class RebootOnThisSystem : public ::testing::Test {
 protected:
  // The directory name carries the process id, so separate processes never share it.
  // saved_renames_ is made last and captures the pending renames as they stand before the test.
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    dir_ = String::Formatted("%sqelu-reboot-%lu", temp, GetCurrentProcessId());
    CreateDirectoryA(dir_.c_str(), nullptr);
    wininit_ini_ = WindowsDirectory() + String("\\wininit.ini");
    // TearDown treats the text "<missing>" as meaning there was no file, and then deletes
    // wininit.ini instead of writing it back.
    saved_wininit_ = ReadRaw(wininit_ini_);
    saved_renames_.emplace();
  }
  // The NT family with MoveFileExA, whatever version the system reports (the test command also
  // runs these tests with Wine set to "win98").
  void PlayNtFamily() {
    // The entry comes from the loaded kernel32 itself and is converted from GetProcAddress's
    // result through a plain function pointer type.
    const auto move_file_ex = reinterpret_cast<MoveFileExFunction>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "MoveFileExA")));
    ASSERT_NE(move_file_ex, nullptr);
    Play({true, move_file_ex});
  }
  // Plays a system with support until the test ends.
  void Play(DelayedOperationSupport support) {
    // The seams hold a pointer to played_support_, so the value lives in the fixture. The previous
    // ScopedSeams is reset before the new one is made, so a second Play replaces the first.
    played_support_ = support;
    played_.reset();
    played_.emplace(Seams{.DelayedOperations = &played_support_});
  }

  void TearDown() override {
    // The played seams end first, then saved_renames_ writes the pending renames back, then
    // wininit.ini returns to its saved bytes.
    played_.reset();
    saved_renames_.reset();
    if (saved_wininit_ == "<missing>") {
      DeleteFileA(wininit_ini_.c_str());
    } else {
      WriteFileText(wininit_ini_, saved_wininit_);
    }
    // Removes the wininit.exe that NtWithoutMoveFileExNeedsWininitExe writes to make
    // WininitPresent true.
    DeleteFileA((WindowsDirectory() + String("\\wininit.exe")).c_str());
    ScratchDirectory::RemoveTree(dir_);
  }
  String Path(const char* name) const { return dir_ + String("\\") + String(name); }
  String MakeFile(const char* name, const char* content) const {
    const String path = Path(name);
    WriteFileText(path, content);
    return path;
  }

  String dir_;
  String wininit_ini_;
  std::string saved_wininit_;
  DelayedOperationSupport played_support_{};
  std::optional<ScopedSeams> played_;
  std::optional<SavedPendingRenames> saved_renames_;
};

// Every refusal here happens before any file is changed: an empty name sets
// ERROR_INVALID_PARAMETER, and a missing source simply fails.
TEST_F(RebootOnThisSystem, MoveChecksItsArguments) {
  const String source = MakeFile("source.txt", "new");
  const String target = MakeFile("target.txt", "old");

  SetLastError(0);
  EXPECT_FALSE(MoveFileWithOptions("", target, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(MoveFileWithOptions(Path("missing.txt"), target, 0));

  // The same text: success without touching the file, and the last error says why.
  EXPECT_TRUE(MoveFileWithOptions(source, source, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(ReadRaw(source), "new");

  // With target read-only, each of the next three calls stops at a different check: the read-only
  // refusal, an existing target under kMoveNeverReplace, and an absent target under
  // kMoveOnlyOverExisting.
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(MoveFileWithOptions(source, target, kMoveRefuseReadOnlyTarget));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(MoveFileWithOptions(source, target, kMoveNeverReplace));
  EXPECT_FALSE(MoveFileWithOptions(source, Path("absent.txt"), kMoveOnlyOverExisting));
  EXPECT_EQ(ReadRaw(source), "new");
  EXPECT_EQ(ReadRaw(target), "old");
}

TEST_F(RebootOnThisSystem, MoveNowReplacesAndCreatesDirectories) {
  const String target = MakeFile("target.txt", "old");
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
  // The read-only target is still replaced: RemoveFile with options 0 clears the attribute before
  // deleting the old file, then MoveFileA puts a.txt in its place.
  EXPECT_TRUE(MoveFileWithOptions(MakeFile("a.txt", "a"), target, kMoveOnlyOverExisting));
  EXPECT_EQ(ReadRaw(target), "a");
  EXPECT_TRUE(MoveFileWithOptions(MakeFile("b.txt", "b"), target, 0));
  EXPECT_EQ(ReadRaw(target), "b");

  const String deep = Path("x\\y\\z.txt");
  // Without kMoveCreateDirectory the missing x\y chain makes MoveFileA fail, so c.txt stays where
  // it is and the next call moves it.
  EXPECT_FALSE(MoveFileWithOptions(MakeFile("c.txt", "c"), deep, 0));
  EXPECT_TRUE(MoveFileWithOptions(Path("c.txt"), deep, kMoveCreateDirectory));
  EXPECT_EQ(ReadRaw(deep), "c");

  // A target that differs only in letter case is the source itself and must survive.
  const String lower = MakeFile("case.txt", "case");
  // The case-blind comparison skips the target removal, so MoveFileA only renames case.txt.
  EXPECT_TRUE(MoveFileWithOptions(lower, Path("CASE.TXT"), 0));
  EXPECT_EQ(ReadRaw(Path("CASE.TXT")), "case");
}

TEST_F(RebootOnThisSystem, MoveAtRestartGoesToThePendingRenamesAndKeepsTheTarget) {
  const String source = MakeFile("update.dll", "new");
  const String target = MakeFile("inuse.dll", "old");
  // PlayNtFamily sends the schedule to MoveFileExA, so it lands in the registry's pending renames
  // rather than in wininit.ini.
  PlayNtFamily();

  EXPECT_TRUE(MoveFileWithOptions(source, target, kMoveAtRestart));
  EXPECT_EQ(ReadRaw(target), "old");  // replaced at restart, not now
  EXPECT_EQ(ReadRaw(source), "new");
  const std::string pending = PendingRenames();
  // Entries end in NUL, shown as '|': the source name is followed by the target entry, which
  // starts with '!' for a replacing move.
  EXPECT_NE(pending.find("update.dll|!"), std::string::npos) << pending;
  EXPECT_NE(pending.find("inuse.dll|"), std::string::npos) << pending;

  // Replace-only-existing at restart still insists on an existing target and deletes nothing.
  EXPECT_FALSE(
      MoveFileWithOptions(source, Path("absent.dll"), kMoveAtRestart | kMoveOnlyOverExisting));
  // With kMoveAtRestart, the now flag is false, so the kMoveOnlyOverExisting branch checks that
  // the target exists but skips RemoveFile.
  EXPECT_TRUE(MoveFileWithOptions(source, target, kMoveAtRestart | kMoveOnlyOverExisting));
  EXPECT_EQ(ReadRaw(target), "old");
}

TEST_F(RebootOnThisSystem, RemoveFileNowAndAtRestart) {
  PlayNtFamily();
  EXPECT_FALSE(RemoveFile("", 0));
  const String read_only = MakeFile("ro.txt", "x");
  SetFileAttributesA(read_only.c_str(), FILE_ATTRIBUTE_READONLY);
  // kRemoveKeepReadOnly leaves the attribute in place, so DeleteFileA fails and the file stays;
  // with options 0 the attribute is cleared first and the same file goes.
  EXPECT_FALSE(RemoveFile(read_only, kRemoveKeepReadOnly));
  EXPECT_TRUE(Exists(read_only));
  EXPECT_TRUE(RemoveFile(read_only, 0));
  EXPECT_FALSE(Exists(read_only));

  const String later = MakeFile("later.txt", "x");
  EXPECT_TRUE(RemoveFile(later, kRemoveAtRestart));
  EXPECT_TRUE(Exists(later));
  // A scheduled deletion is the name followed by an empty target entry, so two NULs come in a row.
  EXPECT_NE(PendingRenames().find("later.txt||"), std::string::npos) << PendingRenames();

  // A file held open without delete sharing cannot go now; 0x10 schedules it instead.
  const String locked = MakeFile("locked.txt", "x");
  UniqueFileHandle h(
      CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(h);
  // With options 0 the locked file just fails. kRemoveAtRestartOnFailure makes RemoveFile loop
  // once more with kRemoveAtRestart added, which schedules the deletion.
  EXPECT_FALSE(RemoveFile(locked, 0));
  EXPECT_TRUE(RemoveFile(locked, kRemoveAtRestartOnFailure));
  h.Reset();
  EXPECT_NE(PendingRenames().find("locked.txt||"), std::string::npos) << PendingRenames();

  const String recycled = MakeFile("recycled.txt", "x");
  // kRemoveToRecycleBin goes through SHFileOperationA, which takes the file out of its directory
  // at once.
  EXPECT_TRUE(RemoveFile(recycled, kRemoveToRecycleBin));
  EXPECT_FALSE(Exists(recycled));
}

TEST_F(RebootOnThisSystem, NtWithoutMoveFileExNeedsWininitExe) {
  // The NT family without MoveFileExA falls back to wininit.ini only when wininit.exe exists in
  // the Windows directory.
  Play({true, nullptr});
  const String file = MakeFile("f.txt", "x");
  const String other = MakeFile("g.txt", "y");
  ASSERT_FALSE(Exists(WindowsDirectory() + String("\\wininit.exe")));
  EXPECT_FALSE(RemoveFile(file, kRemoveAtRestart));
  EXPECT_FALSE(MoveFileWithOptions(file, other, kMoveAtRestart));
  EXPECT_EQ(ReadRaw(wininit_ini_), saved_wininit_);

  // WininitPresent checks only that the file exists, so its content does not matter.
  WriteFileText(WindowsDirectory() + String("\\wininit.exe"), "MZ");
  EXPECT_TRUE(RemoveFile(file, kRemoveAtRestart));
  const std::string ini = ReadRaw(wininit_ini_);
  // The newest line sits right under the header: the NUL target that deletes, then the file's
  // short name.
  EXPECT_NE(ini.find("[rename]\r\nNUL=" + Short(file)), std::string::npos) << ini;
}

TEST_F(RebootOnThisSystem, NinetyFiveFamilyUsesWininitIni) {
  // 9x family, keeping the system's MoveFileExA: ScheduleWithMoveFileEx also requires the NT
  // family, so the entry is never called.
  Play({false, GetDelayedOperationSupport().MoveFileExEntry});
  const String source = MakeFile("new.dll", "new");
  const String target = MakeFile("old.dll", "old");
  const std::string renames_before = PendingRenames();
  EXPECT_TRUE(MoveFileWithOptions(source, target, kMoveAtRestart));
  // The pending renames are unchanged; the line goes to wininit.ini instead, target first.
  EXPECT_EQ(PendingRenames(), renames_before);
  EXPECT_EQ(ReadRaw(target), "old");
  const std::string ini = ReadRaw(wininit_ini_);
  EXPECT_NE(ini.find("[rename]\r\n" + Short(target) + "=" + Short(source)), std::string::npos)
      << ini;
}

// Under the system's own version: the NT family schedules with MoveFileExA, the 9x family (for
// example Wine set to "win98") writes wininit.ini.
TEST_F(RebootOnThisSystem, DelayedDeletionFollowsTheSystemFamily) {
  // No seams are played here, so the branch follows the host's own support, and only one of the
  // two sets of expectations runs in a given process.
  const String file = MakeFile("family.txt", "x");
  const std::string renames_before = PendingRenames();
  EXPECT_TRUE(RemoveFile(file, kRemoveAtRestart));
  EXPECT_TRUE(Exists(file));
  const std::string ini = ReadRaw(wininit_ini_);
  // The test command looks for this note to know which family the run exercised.
  std::printf("[ NOTE     ] delayed operations of the %s family\n",
              GetDelayedOperationSupport().NtFamily ? "NT" : "9x");
  if (GetDelayedOperationSupport().NtFamily) {
    EXPECT_NE(PendingRenames().find("family.txt||"), std::string::npos) << PendingRenames();
    EXPECT_EQ(ini, saved_wininit_);
  } else {
    EXPECT_EQ(PendingRenames(), renames_before);
    EXPECT_NE(ini.find("[rename]\r\nNUL=" + Short(file)), std::string::npos) << ini;
  }
}

TEST_F(RebootOnThisSystem, RenameLinesGoUnderTheHeaderWhateverItsCase) {
  // Each case gives the file before the call (null for no file) and the whole file after T=S is
  // added.
  struct Case {
    const char* Before;
    const char* After;
  } cases[] = {
      {nullptr, "\r\n[rename]\r\nT=S"},
      {"", "\r\n[rename]\r\nT=S"},
      {"[boot]\r\nx=1", "[boot]\r\nx=1\r\n[rename]\r\nT=S"},
      {"[boot]\r\nx=1\r\n", "[boot]\r\nx=1\r\n[rename]\r\nT=S"},
      {"[ReNaMe]\r\nOLD=1\r\n", "[ReNaMe]\r\nT=S\r\nOLD=1\r\n"},
      {"[boot]\r\n[RENAME]\r\nNUL=x\r\n[other]\r\n",
       "[boot]\r\n[RENAME]\r\nT=S\r\nNUL=x\r\n[other]\r\n"},
  };
  // A missing or empty file gets a line end before the new header, as the first two cases show. A
  // header already there, in any letter case, keeps its older lines below the new one.
  const String ini = Path("wininit.ini");
  for (const Case& c : cases) {
    // Each case starts from a deleted file so the previous result does not carry over; OpenAlways
    // creates it when it is missing.
    DeleteFileA(ini.c_str());
    if (c.Before) WriteFileText(ini, c.Before);
    EXPECT_TRUE(AddRenameLine(ini, "T", "S")) << c.Before;
    EXPECT_EQ(ReadRaw(ini), c.After) << (c.Before ? c.Before : "(no file)");
  }
  // A nonzero last error set beforehand must read 0 after the empty-target refusal, because
  // AddRenameLine clears it before checking.
  SetLastError(5);
  EXPECT_FALSE(AddRenameLine(ini, "", "S"));
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_FALSE(AddRenameLine(ini, "T", ""));
  // A handle opened with no sharing makes the open fail, so no line can be added.
  const UniqueFileHandle holder(
      CreateFileA(ini.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(AddRenameLine(ini, "T", "S"));
}

TEST_F(RebootOnThisSystem, RemovesATreeWithReadOnlyFiles) {
  CreateDirectoryA(Path("tree").c_str(), nullptr);
  CreateDirectoryA(Path("tree\\sub").c_str(), nullptr);
  CreateDirectoryA(Path("tree\\sub\\deeper").c_str(), nullptr);
  MakeFile("tree\\a.txt", "a");
  MakeFile("tree\\sub\\deeper\\b.txt", "b");
  SetFileAttributesA(Path("tree\\sub\\deeper\\b.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  // A nonzero last error going in must come out 0 after full success, and the trailing separator
  // on "tree\" must not get in the way.
  SetLastError(5);
  EXPECT_TRUE(RemoveDirectoryTree(Path("tree\\"), 0));
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_FALSE(Exists(Path("tree")));

  // With the read-only attribute kept, that file stays, and so do its directories.
  CreateDirectoryA(Path("tree2").c_str(), nullptr);
  MakeFile("tree2\\ok.txt", "a");
  MakeFile("tree2\\ro.txt", "b");
  SetFileAttributesA(Path("tree2\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  // Because ro.txt stays, removing tree2 also fails. Failures are noted but the walk goes on,
  // which is why ok.txt is still deleted.
  EXPECT_FALSE(RemoveDirectoryTree(Path("tree2"), kRemoveKeepReadOnly));
  // The last error kept is that of the latest failure, here the removal of tree2 itself.
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_FALSE(Exists(Path("tree2\\ok.txt")));
  EXPECT_TRUE(Exists(Path("tree2\\ro.txt")));
}

// Every name the system allows goes, those that the ANSI code page cannot spell included.
TEST_F(RebootOnThisSystem, RemovesATreeWhateverItsNames) {
  ASSERT_TRUE(CreateDirectoryA(Path("tree").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(Path("tree\\semi;colon dir").c_str(), nullptr));
  MakeFile("tree\\semi;colon.txt", "a");
  MakeFile("tree\\semi;colon dir\\b.txt", "b");
  // CreateEmptyFileW puts a file whose name the ANSI code page cannot spell into both directories;
  // listing and deleting must still reach it.
  ASSERT_TRUE(CreateEmptyFileW(Path("tree"), kNameOutsideTheCodePage));
  ASSERT_TRUE(CreateEmptyFileW(Path("tree\\semi;colon dir"), kNameOutsideTheCodePage));
  EXPECT_TRUE(RemoveDirectoryTree(Path("tree"), 0));
  EXPECT_FALSE(Exists(Path("tree")));
}

TEST_F(RebootOnThisSystem, RefusesRootsAndTheWindowsDirectoryHoweverSpelled) {
  const String windows = WindowsDirectory();
  String upper = windows;
  upper.Uppercase();
  const String drive = windows.Middle(0, 2);
  const String spellings[] = {
      drive + String("\\"),
      drive + String("\\."),
      drive + String("\\\\"),
      drive + String("\\.\\"),
      windows,
      upper,
      windows + String("\\"),
      windows + String("\\."),
      windows + String("\\.\\"),
      windows + String("\\system32\\.."),
      windows + String("."),
      String("\\\\?\\") + drive + String("\\"),
      String("\\\\.\\") + drive + String("\\"),
      String("\\\\?\\") + windows,
      String("\\\\.\\") + windows + String("\\."),
      // Device and volume names say nothing about what they hold.
      String("\\\\?\\Volume{00000000-0000-0000-0000-000000000000}\\"),
      String("\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\x"),
  };
  // Judge every spelling first: a wrong answer must not reach the removal.
  for (const String& path : spellings) {
    ASSERT_TRUE(NamesRootOrNothing(path) || NamesSameDirectory(path, windows)) << path.c_str();
  }
  for (const String& path : spellings) {
    EXPECT_FALSE(RemoveDirectoryTree(path, 0)) << path.c_str();
  }
  EXPECT_TRUE(Exists(windows + String("\\system32")));

  char saved[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, saved);
  // From the drive root, any number of '..' steps still names the root, and '.' names the root
  // itself; the saved current directory is restored afterwards.
  ASSERT_TRUE(SetCurrentDirectoryA((drive + String("\\")).c_str()));
  const String up("..\\..\\..\\..\\..\\..\\..\\..");
  ASSERT_TRUE(NamesRootOrNothing(up));
  EXPECT_FALSE(RemoveDirectoryTree(up, 0));
  EXPECT_FALSE(RemoveDirectoryTree(".", 0));
  SetCurrentDirectoryA(saved);
  // A plain directory under the scratch directory passes both checks, so the guards do not refuse
  // everything.
  EXPECT_FALSE(NamesSameDirectory(Path("a"), windows));
  EXPECT_FALSE(NamesRootOrNothing(Path("a")));
}

TEST_F(RebootOnThisSystem, ShortNameOfADirectoryNamesIt) {
  const String long_name = Path("A Long Directory Name");
  ASSERT_TRUE(CreateDirectoryA(long_name.c_str(), nullptr));
  const String short_name(Short(long_name).c_str());
  ASSERT_FALSE(IsSameDirectory(short_name, long_name)) << short_name.c_str();
  EXPECT_TRUE(NamesSameDirectory(short_name, long_name));
  EXPECT_TRUE(NamesSameDirectory(String("\\\\?\\") + long_name, short_name + String("\\")));
  EXPECT_FALSE(NamesSameDirectory(short_name, dir_));
}

// A junction inside the tree is removed as a link; what it points to stays.
TEST_F(RebootOnThisSystem, NeverDescendsIntoAJunction) {
  CreateDirectoryA(Path("outside").c_str(), nullptr);
  MakeFile("outside\\keep.txt", "keep");
  CreateDirectoryA(Path("tree").c_str(), nullptr);
  const String link = Path("tree\\link");
  // MakeDirectoryLink reports which kind of link it made, or kNone, and in that case the test is
  // skipped.
  const DirectoryLink kind = MakeDirectoryLink(Path("outside"), Path("tree"), "link");
  if (kind == DirectoryLink::kNone) GTEST_SKIP() << "this system makes no junctions";
  ASSERT_TRUE(GetFileAttributesA(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
  ASSERT_TRUE(Exists(link + String("\\keep.txt")));
  MakeFile("tree\\own.txt", "own");
  const bool removed = RemoveDirectoryTree(Path("tree"), 0);
  // The last error is read at once, before the checks below can change it.
  const DWORD error = GetLastError();
  EXPECT_EQ(ReadRaw(Path("outside\\keep.txt")), "keep");
  EXPECT_FALSE(Exists(Path("tree\\own.txt")));
  // A real junction goes as a link, so own.txt, the link and the tree are all gone.
  if (kind == DirectoryLink::kJunction) {
    EXPECT_TRUE(removed);
    EXPECT_FALSE(Exists(Path("tree")));
  } else {
    // Wine cannot remove a host link to a directory that holds files (RemoveDirectoryA answers
    // ERROR_DIR_NOT_EMPTY for the directory behind it): the link stays and the removal says so.
    EXPECT_FALSE(removed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(Exists(link));
    // The host link is removed by hand so TearDown can clear the scratch directory.
    EXPECT_TRUE(RemoveHostLink(link));
  }
}

}  // namespace
}  // namespace qelu
