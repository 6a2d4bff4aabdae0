/*
 * Drives ResolveFileDestination and SharedFileEntry through tables against one fixed set of
 * directories. Each row checks the path, whether directories are created, and what FileName holds
 * afterwards, since a bare override renames the record in place. ExpandForTest replaces one
 * variable case-insensitively and always reports failure, so every override row also shows that
 * the path is used anyway.
 */
#include "actions/extract_destination.h"

#include <gtest/gtest.h>

#include "actions/file_phase_lists.h"

namespace qelu {
namespace {

// Each directory differs, so a row's expected path shows which one was chosen.
FilePhaseDirectories Directories() {
  FilePhaseDirectories d;
  d.InstallDir = "C:\\Program Files\\Notes";
  d.SharedDir = "C:\\Program Files\\Common Files\\Maker";
  d.FontDir = "C:\\WINDOWS\\Fonts";
  d.SystemDir = "C:\\WINDOWS\\system32";
  d.UninstallDir = "C:\\Program Files\\Notes\\uninst";
  return d;
}

// Stands in for the directory variables: one variable, and a failing environment step.
bool ExpandForTest(String& text) {
  // kFindIgnoreCase lets "%SYSTEMDIR%" in one row expand as well.
  text.Replace("%SystemDir%", "C:\\WINDOWS\\system32", kFindIgnoreCase);
  return false;
}

TEST(ResolveFileDestination, Table) {
  const struct {
    const char* What;
    const char* FileName;
    int32_t Kind;
    uint32_t Flags;
    const char* Override;
    const char* Path;
    bool CreateDirectories;
    // record.FileName after the call; it changes only in rows whose override has no backslash.
    const char* NameAfter;
  } cases[] = {
      {"kind 0", "bin\\notes.exe", 0, 0, "", "C:\\Program Files\\Notes\\bin\\notes.exe", true,
       "bin\\notes.exe"},
      {"kind 1", "common.dll", 1, 0, "", "C:\\Program Files\\Common Files\\Maker\\common.dll", true,
       "common.dll"},
      {"kind 4", "notes.ttf", 4, 0, "", "C:\\WINDOWS\\Fonts\\notes.ttf", true, "notes.ttf"},
      {"kind 5", "start.exe", 5, 0, "", "C:\\Program Files\\Notes\\start.exe", true, "start.exe"},
      {"kind 6", "a.dll", 6, 0, "", "C:\\WINDOWS\\system32\\a.dll", true, "a.dll"},
      {"kind 7", "b.ocx", 7, 0, "", "C:\\WINDOWS\\system32\\b.ocx", true, "b.ocx"},
      {"kind 8", "c.tlb", 8, 0, "", "C:\\WINDOWS\\system32\\c.tlb", true, "c.tlb"},
      {"kind 9", "d.dll", 9, 0, "", "C:\\Program Files\\Notes\\d.dll", true, "d.dll"},
      {"uninstall folder, whatever the kind", "readme.txt", 6, kFileToUninstallDir, "",
       "C:\\Program Files\\Notes\\uninst\\readme.txt", false, "readme.txt"},
      {"uninstall folder takes an undefined kind", "x.txt", 3, kFileToUninstallDir, "",
       "C:\\Program Files\\Notes\\uninst\\x.txt", false, "x.txt"},
      {"a bare override renames", "build-7.exe", 0, 0, "notes.exe",
       "C:\\Program Files\\Notes\\notes.exe", true, "notes.exe"},
      {"a rename keeps the kind's directory", "v2.dll", 6, 0, "lib.dll",
       "C:\\WINDOWS\\system32\\lib.dll", true, "lib.dll"},
      {"a rename into the uninstall folder", "u.dat", 0, kFileToUninstallDir, "Extra.DAT",
       "C:\\Program Files\\Notes\\uninst\\Extra.DAT", false, "Extra.DAT"},
      {"override with a variable and a backslash", "sub\\x.dll", 0, 0, "%SystemDir%\\",
       "C:\\WINDOWS\\system32\\x.dll", true, "sub\\x.dll"},
      {"override wins over the uninstall folder", "x.dll", 0, kFileToUninstallDir,
       "%SYSTEMDIR%\\y.dll", "C:\\WINDOWS\\system32\\y.dll", true, "x.dll"},
      {"relative override against InstallDir", "x.txt", 9, 0, "docs\\x.txt",
       "C:\\Program Files\\Notes\\docs\\x.txt", true, "x.txt"},
      {"relative override of kind 1 against SharedDir", "x.dll", 1, 0, "lib\\",
       "C:\\Program Files\\Common Files\\Maker\\lib\\x.dll", true, "x.dll"},
      {"drive-relative override takes InstallDir's drive", "x.txt", 0, 0, "\\data\\x.txt",
       "C:\\data\\x.txt", true, "x.txt"},
      {"an override needs no valid kind", "x.txt", 2, 0, "D:\\x\\", "D:\\x\\x.txt", true, "x.txt"},
  };
  for (const auto& c : cases) {
    FileRecord record;
    record.FileName = c.FileName;
    record.DestinationKind = c.Kind;
    record.FileFlags = c.Flags;
    record.DestinationOverride = c.Override;
    FileDestination destination;
    // ASSERT ends the test at a row that does not resolve, since the path checks below would then
    // see the reset destination.
    ASSERT_EQ(ResolveFileDestination(record, Directories(), ExpandForTest, &destination),
              ArchiveCode::kOk)
        << c.What;
    EXPECT_EQ(destination.Path, c.Path) << c.What;
    EXPECT_EQ(destination.CreateDirectories, c.CreateDirectories) << c.What;
    EXPECT_EQ(record.FileName, c.NameAfter) << c.What;
  }
}

// Each kind that names no directory, including -1 and 10, fails when only a bare rename is given
// and no backslash override supplies the path.
TEST(ResolveFileDestination, AKindWithoutADirectoryIsCorrupt) {
  for (int32_t kind : {2, 3, 10, -1}) {
    FileRecord record;
    record.FileName = "x.txt";
    record.DestinationKind = kind;
    record.DestinationOverride = "renamed.txt";  // a rename still takes the kind's directory
    FileDestination destination;
    EXPECT_EQ(ResolveFileDestination(record, Directories(), ExpandForTest, &destination),
              ArchiveCode::kCorruptDestinationKind)
        << kind;
  }
}

// Kind 6 gets the same marker whether permanent or not. For 7 and 8, the permanent flag replaces
// their own marker with that one, and a non-permanent kind 1 entry is the bare path.
TEST(SharedFileEntry, MarkersByKindAndPermanence) {
  const struct {
    int32_t Kind;
    uint32_t Flags;
    bool Listed;
    const char* Entry;
  } cases[] = {
      {0, 0, false, ""},
      {1, 0, true, "C:\\s.dll"},
      {1, kFilePermanent, true, "C:\\s.dll "},
      {4, 0, false, ""},
      {5, 0, false, ""},
      {6, 0, true, "C:\\s.dll "},
      {6, kFilePermanent, true, "C:\\s.dll "},
      {7, 0, true, "C:\\s.dll^"},
      {7, kFilePermanent, true, "C:\\s.dll "},
      {8, 0, true, "C:\\s.dll\xA9"},
      {8, kFilePermanent, true, "C:\\s.dll "},
      {9, 0, false, ""},
  };
  for (const auto& c : cases) {
    String entry;
    EXPECT_EQ(SharedFileEntry(c.Kind, c.Flags, "C:\\s.dll", &entry), c.Listed) << c.Kind;
    if (c.Listed) {
      EXPECT_EQ(entry, c.Entry) << c.Kind << " flags " << c.Flags;
    }
  }
}

}  // namespace
}  // namespace qelu
