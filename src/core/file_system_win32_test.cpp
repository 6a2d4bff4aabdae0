/*
 * Tests of the file-system layer against the real Windows file system: each fixture test writes
 * under its own scratch_ directory, and the others query drives, the system, the running program
 * or kernel32. Expected values come from the functions' own rules, such as the attribute mask
 * arithmetic, the parent recursion of CreateDirectoryChain and the fallback of DiskSpaceWith.
 * Injected extended calls let the cluster arithmetic run on systems that have the real call, and a
 * directory deeper than 99 characters forces the second buffer of CurrentDirectory.
 */
#include "core/file_system_win32.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/disk_file_win32.h"
#include "core/file_test_support_win32.h"

namespace qelu {
namespace {

// Each TEST_F gets a new scratch_, built before the test body and destroyed after it.
class FileSystemTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch_;
};

// A drive letter that names no drive here.
char MissingDrive() {
  // Bit 0 of the mask is drive A, so letter Q is bit 16; the search covers Q to Y and returns 0
  // when all are taken, which callers assert against.
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'Q'; letter <= 'Y'; ++letter) {
    if (!(drives & (1u << (letter - 'A')))) return letter;
  }
  return 0;
}

TEST_F(FileSystemTest, Attributes) {
  const String path = scratch_ / "file.txt";
  EXPECT_EQ(FileAttributes(path), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(IsReadOnly(path));
  // ChangeAttributes reads the old attributes first, so a missing file fails before anything is
  // written.
  EXPECT_FALSE(SetReadOnly(path, true));
  // A blank path is refused before any system call.
  EXPECT_FALSE(SetAttributes(" ", FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(WriteRaw(path, "x"));
  // Archive alone gives the following expectations an exact starting value.
  ASSERT_TRUE(SetAttributes(path, FILE_ATTRIBUTE_ARCHIVE));

  EXPECT_TRUE(SetReadOnly(path, true));
  EXPECT_TRUE(IsReadOnly(path));
  EXPECT_EQ(FileAttributes(path), DWORD{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY});
  // The bit is already set, so ChangeAttributes finds changed equal to old and succeeds without
  // writing.
  EXPECT_TRUE(SetReadOnly(path, true));
  // Inside the mask, hidden is set and read-only cleared; archive lies outside the mask and stays,
  // so ARCHIVE|READONLY becomes ARCHIVE|HIDDEN.
  EXPECT_TRUE(ChangeAttributes(path, FILE_ATTRIBUTE_HIDDEN,
                               FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(FileAttributes(path), DWORD{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN});
  // System was never set; only hidden goes.
  EXPECT_TRUE(ClearAttributes(path, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  EXPECT_EQ(FileAttributes(path), DWORD{FILE_ATTRIBUTE_ARCHIVE});
  // Wine reports every file as one to archive, whatever was set.
  EXPECT_TRUE(ClearAttributes(path, FILE_ATTRIBUTE_ARCHIVE));
  // With no bit left, ChangeAttributes writes FILE_ATTRIBUTE_NORMAL, so the check allows either
  // that or a leftover archive bit.
  EXPECT_EQ(FileAttributes(path) & ~DWORD{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL}, 0u);
}

TEST_F(FileSystemTest, DirectoryChainsAndRemoval) {
  const String deep = scratch_ / "a\\b\\c";
  EXPECT_FALSE(DirectoryExists(deep));
  EXPECT_FALSE(DirectoryExists(""));
  EXPECT_TRUE(CreateDirectoryChain(deep));
  EXPECT_TRUE(DirectoryExists(scratch_ / "a"));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_TRUE(CreateDirectoryChain(deep + "\\"));
  // The drive root exists, so the call returns true at its first DirectoryExists.
  EXPECT_TRUE(CreateDirectoryChain("C:\\"));
  EXPECT_FALSE(CreateDirectoryChain("   "));

  ASSERT_TRUE(WriteRaw(scratch_ / "a\\file", "x"));
  EXPECT_FALSE(DirectoryExists(scratch_ / "a\\file"));
  // The parent a\file is a file, so the recursion tries CreateDirectoryA on it, which fails, and
  // the chain stops with false.
  EXPECT_FALSE(CreateDirectoryChain(scratch_ / "a\\file\\d"));

  // The trailing backslash is dropped before RemoveDirectoryA.
  EXPECT_TRUE(RemoveDirectoryPath(deep + "\\"));
  EXPECT_FALSE(DirectoryExists(deep));
  EXPECT_FALSE(RemoveDirectoryPath(scratch_ / "a"));  // not empty
  // Paths of three characters or fewer are refused without a system call.
  EXPECT_FALSE(RemoveDirectoryPath("C:\\"));
  EXPECT_FALSE(RemoveDirectoryPath("C:"));

  const char missing = MissingDrive();
  ASSERT_NE(missing, 0);
  // On a missing drive the parent recursion reaches a root shorter than four characters, which is
  // not created, and CreateDirectoryA on each level fails.
  EXPECT_FALSE(CreateDirectoryChain(String::Formatted("%c:\\x\\y", missing)));
}

TEST_F(FileSystemTest, CreateDirectoryChainNamesOnlyTheDirectoriesItMade) {
  ASSERT_TRUE(CreateDirectoryChain(scratch_ / "kept"));
  Vector<String> made;
  // The existing kept is not listed; new and newer are, outermost first.
  ASSERT_TRUE(CreateDirectoryChain(scratch_ / "kept\\new\\newer\\", &made));
  ASSERT_EQ(made.Count(), 2);
  EXPECT_TRUE(IsSamePath(made[0], scratch_ / "kept\\new"));
  EXPECT_TRUE(IsSamePath(made[1], scratch_ / "kept\\new\\newer"));
  // An existing directory returns at once, so made keeps its two entries.
  ASSERT_TRUE(CreateDirectoryChain(scratch_ / "kept\\new\\newer", &made));
  EXPECT_EQ(made.Count(), 2);
}

TEST_F(FileSystemTest, DrivesAndTheirSpace) {
  EXPECT_TRUE(DriveExists("C:\\windows"));
  // A lone letter becomes the root "c:\" in VolumeRoot.
  EXPECT_TRUE(DriveExists("c"));
  // A first character that is no ASCII letter fails before GetDriveTypeA.
  EXPECT_FALSE(DriveExists("1:\\"));
  EXPECT_FALSE(DriveExists(""));
  const char missing = MissingDrive();
  ASSERT_NE(missing, 0);
  const String missing_root = String::Formatted("%c:\\", missing);
  EXPECT_FALSE(DriveExists(missing_root));

  uint64_t free_bytes = 0, total_bytes = 0;
  ASSERT_TRUE(DiskSpace(scratch_.Path(), free_bytes, total_bytes));
  EXPECT_GT(free_bytes, 0u);
  EXPECT_GE(total_bytes, free_bytes);
  ULARGE_INTEGER available, total, free;
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, &total, &free));
  EXPECT_EQ(total_bytes, total.QuadPart);
  EXPECT_NE(FreeSpace("C:"), ~uint64_t{0});
  EXPECT_GT(ClusterSize("C:\\"), 0);

  EXPECT_FALSE(DiskSpace(missing_root, free_bytes, total_bytes));
  EXPECT_EQ(FreeSpace(missing_root), ~uint64_t{0});
  // GetDiskFreeSpaceA fails on the missing root, so ClusterSize gives -1.
  EXPECT_EQ(ClusterSize(missing_root), -1);
}

// Reports ERROR_CALL_NOT_IMPLEMENTED, which DiskSpaceWith treats like a null call and answers from
// clusters.
BOOL WINAPI NotImplementedFreeSpace(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return FALSE;
}

// Any other error ends DiskSpaceWith with false, with no fallback.
BOOL WINAPI FailingFreeSpace(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER) {
  SetLastError(ERROR_NOT_READY);
  return FALSE;
}

TEST_F(FileSystemTest, WithoutTheExtendedCallSpaceComesFromClusters) {
  DWORD sectors, bytes, free_clusters, total_clusters;
  ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &free_clusters, &total_clusters));
  // Bytes per cluster, for example 8 sectors of 512 bytes give 4096; both figures of the fallback
  // are multiples of it.
  const uint64_t cluster = uint64_t{sectors} * bytes;
  for (GetDiskFreeSpaceExFunction missing :
       {GetDiskFreeSpaceExFunction{}, &NotImplementedFreeSpace}) {
    uint64_t free_bytes = 0, total_bytes = 0;
    ASSERT_TRUE(DiskSpaceWith(missing, "C:\\windows", free_bytes, total_bytes));
    EXPECT_EQ(total_bytes, cluster * total_clusters);
    // Other programs may write meanwhile: the free figure is only checked for its unit.
    EXPECT_EQ(free_bytes % cluster, 0u);
    EXPECT_LE(free_bytes, total_bytes);
  }
  uint64_t free_bytes = 0, total_bytes = 0;
  EXPECT_FALSE(DiskSpaceWith(&FailingFreeSpace, "C:\\", free_bytes, total_bytes));
}

TEST_F(FileSystemTest, CurrentDirectoryLongerThanTheFirstBuffer) {
  const String before = CurrentDirectory();
  char expected[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, expected);
  EXPECT_EQ(Std(before), expected);

  const String deep = scratch_ /
                      "a-rather-long-directory-name-number-one\\a-rather-long-directory-"
                      "name-number-two\\and-three";
  // Longer than the first 99-character buffer, so CurrentDirectory must call GetCurrentDirectoryA
  // again with the size it returned.
  ASSERT_GT(deep.Length(), 99);
  ASSERT_TRUE(CreateDirectoryChain(deep));
  ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
  const String inside = CurrentDirectory();
  // The old directory is restored before the check, so a failure leaves the process where it was.
  SetCurrentDirectoryA(before.c_str());
  EXPECT_TRUE(IsSamePath(inside, deep)) << inside.c_str();
}

TEST_F(FileSystemTest, ShortPath) {
  const String path = scratch_ / "A Long File Name.text";
  ASSERT_TRUE(WriteRaw(path, "x"));
  const String short_path = ShortPath(path);
  EXPECT_NE(Std(FileNamePart(short_path)), "A Long File Name.text");
  // An 8.3 name is at most 8 + 1 + 3 = 12 characters.
  EXPECT_LE(FileNamePart(short_path).Length(), 12);
  EXPECT_EQ(ReadRaw(short_path), "x");
  // GetShortPathNameA fails for a missing file, and ShortPath then returns the path unchanged.
  EXPECT_EQ(Std(ShortPath(scratch_ / "missing name.txt")), Std(scratch_ / "missing name.txt"));
  EXPECT_TRUE(ShortPath("").IsEmpty());
}

TEST_F(FileSystemTest, TemporaryFileNames) {
  const String in_scratch = TemporaryFileName(scratch_.Path());
  EXPECT_TRUE(IsSameDirectory(DirectoryPart(in_scratch), scratch_.Path()));
  EXPECT_TRUE(FileNamePart(in_scratch).StartsWith("QEL"));
  EXPECT_EQ(ReadRaw(in_scratch), "");
  const String in_temp = TemporaryFileName("");
  EXPECT_TRUE(IsSameDirectory(DirectoryPart(in_temp), TemporaryDirectory()));
  EXPECT_EQ(ReadRaw(in_temp), "");
  // This file lies outside scratch_, so it is deleted here.
  DeleteFileA(in_temp.c_str());
  // A missing directory yields no file, so the result is empty.
  EXPECT_TRUE(TemporaryFileName(scratch_ / "missing").IsEmpty());
}

TEST_F(FileSystemTest, SystemAndProgramPaths) {
  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  EXPECT_EQ(Std(SystemDirectory()), system);

  String program;
  ASSERT_TRUE(ProgramFile(program));
  EXPECT_EQ(Std(ProgramName()), "qelu_win32_tests.exe");
  EXPECT_EQ(Std(JoinPath(ProgramDirectory(), ProgramName())), Std(program));
  EXPECT_EQ(ProgramDriveLetter(), DriveLetter(program));
  EXPECT_EQ(Std(PathInProgramDirectory("x.dll")), Std(ProgramDirectory() + "\\x.dll"));
  String relative("sub\\x.dll");
  EXPECT_TRUE(MakeAbsoluteToProgram(relative));
  // MakeAbsoluteToProgram places the relative path under the program directory.
  EXPECT_EQ(Std(relative), Std(ProgramDirectory() + "\\sub\\x.dll"));
}

TEST_F(FileSystemTest, ListingGivesEveryEntryButTheDots) {
  ASSERT_TRUE(WriteRaw(scratch_ / "one.txt", "1"));
  ASSERT_TRUE(WriteRaw(scratch_ / "two.bin", "22"));
  ASSERT_TRUE(WriteRaw(scratch_ / "semi;colon.txt", "3"));
  ASSERT_TRUE(CreateDirectoryChain(scratch_ / "sub"));
  // This entry's delivered name depends on what the ANSI code page can spell, so only the total
  // count and reachability cover it.
  ASSERT_TRUE(CreateEmptyFileW(scratch_.Path(), kNameOutsideTheCodePage));
  std::set<std::string> names;
  FileFinder finder;
  FileInfo entry;
  for (bool found = finder.FindFirst(scratch_ / "*.*", entry); found;
       found = finder.FindNext(entry)) {
    EXPECT_TRUE(IsSameDirectory(finder.Directory(), scratch_.Path()));
    names.insert(Std(entry.Name));
    // A name that the code page cannot spell comes as the short name, which reaches the file.
    EXPECT_NE(FileAttributes(scratch_ / entry.Name.c_str()), INVALID_FILE_ATTRIBUTES)
        << Std(entry.Name);
    if (entry.Name == "two.bin") {
      EXPECT_EQ(entry.Size, 2u);
      EXPECT_FALSE(entry.Attributes & FILE_ATTRIBUTE_DIRECTORY);
      EXPECT_GT(entry.LastWriteTime.Year, 2000);
    }
    if (entry.Name == "sub") {
      EXPECT_TRUE(entry.Attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
  }
  // Four named entries plus the wide-named one; "." and ".." are skipped by Deliver.
  EXPECT_EQ(names.size(), 5u);
  for (const char* name : {"one.txt", "two.bin", "semi;colon.txt", "sub"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
  // The search closed itself at the end, so FindNext fails on the null handle.
  EXPECT_FALSE(finder.FindNext(entry));

  EXPECT_FALSE(finder.FindFirst(scratch_ / "*.none", entry));
  // A semicolon is not valid in 8.3 names, so the entry has a short name, but the long name
  // reaches the file and is delivered.
  ASSERT_TRUE(FindFileInfo(scratch_ / "semi;colon.txt", entry));
  EXPECT_EQ(Std(entry.Name), "semi;colon.txt");
  ASSERT_TRUE(FindFileInfo(scratch_ / "one.txt", entry));
  EXPECT_EQ(Std(entry.Name), "one.txt");
  EXPECT_FALSE(FindFileInfo(scratch_ / "missing", entry));
}

TEST_F(FileSystemTest, SortByLastWriteTime) {
  const char* names[] = {"b", "c", "a"};
  // Write years b 2005, c 2001, a 2003, so ascending order is c a b.
  const int years[] = {2005, 2001, 2003};
  for (int i = 0; i < 3; ++i) {
    DiskFile file;
    ASSERT_EQ(file.Open(scratch_ / names[i], kOpenForReplacing), FileOk);
    DateTime time;
    time.Year = years[i];
    time.Month = 3;
    time.Day = 4;
    time.Hour = 10;
    ASSERT_TRUE(file.SetLastWriteTime(time));
  }
  DateTime time;
  ASSERT_TRUE(LastWriteTimeOf(scratch_ / "c", time));
  EXPECT_EQ(time.Year, 2001);
  EXPECT_FALSE(LastWriteTimeOf(scratch_ / "missing", time));

  Vector<String> paths;
  for (const char* name : {"a", "missing", "b", "c"}) paths.Add(scratch_ / name);
  SortByLastWriteTime(paths, true);
  std::string order;
  for (const String& path : paths) order += Std(FileNamePart(path)) + " ";
  // The undated time of missing ranks after every date, so it ends last ascending and first
  // descending.
  EXPECT_EQ(order, "c a b missing ");
  SortByLastWriteTime(paths, false);
  order.clear();
  for (const String& path : paths) order += Std(FileNamePart(path)) + " ";
  EXPECT_EQ(order, "missing b a c ");
}

TEST(DynamicLibrary, BindsOnFirstUse) {
  using GetTickCountFunction = DWORD(WINAPI*)();
  using MissingFunction = void(WINAPI*)();
  DynamicLibrary kernel32("kernel32.dll");
  GetTickCountFunction tick = nullptr;
  // Find does not load the library: it fails on the empty module.
  EXPECT_FALSE(kernel32.Find("GetTickCount", tick));
  EXPECT_FALSE(kernel32.IsLoaded());
  EXPECT_TRUE(kernel32.FindLazily("GetTickCount", tick));
  EXPECT_TRUE(kernel32.IsLoaded());
  ASSERT_NE(tick, nullptr);
  EXPECT_GT(tick(), 0u);
  // A filled slot returns true before any lookup, even for a name that does not exist.
  EXPECT_TRUE(kernel32.FindLazily("NoSuchFunctionAnywhere", tick));  // a filled slot stands

  // Preset to a non-null value to show that a failed lookup writes null into the slot.
  MissingFunction missing = reinterpret_cast<MissingFunction>(1);
  EXPECT_FALSE(kernel32.Find("NoSuchFunctionAnywhere", missing));
  EXPECT_EQ(missing, nullptr);

  GetTickCountFunction again = nullptr;
  const DynamicLibrary::Binding optional[] = {
      DynamicLibrary::Bind("GetTickCount", again),
      DynamicLibrary::Bind("NoSuchFunctionAnywhere", missing, true),
  };
  // The missing function is optional, so the table still binds.
  EXPECT_TRUE(kernel32.BindAll(optional, 2));
  EXPECT_EQ(again, tick);
  const DynamicLibrary::Binding required[] = {
      DynamicLibrary::Bind("NoSuchFunctionAnywhere", missing),
  };
  EXPECT_FALSE(kernel32.BindAll(required, 1));
  kernel32.Free();
  EXPECT_FALSE(kernel32.IsLoaded());

  DynamicLibrary absent("no-such-library.dll");
  // Loading fails, so FindLazily returns false without any lookup.
  EXPECT_FALSE(absent.FindLazily("Anything", missing));
}

TEST(SystemErrorText, TextOfACode) {
  // Code 0 returns empty before FormatMessageA is called.
  EXPECT_TRUE(SystemErrorText(0).IsEmpty());
  EXPECT_FALSE(SystemErrorText(ERROR_FILE_NOT_FOUND).IsEmpty());
}

}  // namespace
}  // namespace qelu
