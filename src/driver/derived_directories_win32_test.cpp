// The archive's derived directories as the installer settles them on this system: the shared
// folder made absolute and created, the default installation directory expanded.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "archive/test_archive_writer.h"
#include "core/file_test_support_win32.h"
#include "core/run_win32.h"
#include "desktop/directory_variables_win32.h"
#include "driver/installer_archive_win32.h"

namespace qelu {
namespace {

// Reads settings s from a section in memory, as the installer reads its mapped one.
void ReadSettings(ArchiveSettings s, InstallerArchive& archive) {
  // The background window belongs to the real run, not to these tests.
  s.ProductFlags |= kFlagNoBackground;
  static test::Bytes section;
  section = test::SectionBytes(test::SettingsBytes(s), {});
  archive.Base = section.data();
  archive.MappedSize = static_cast<int64_t>(section.size());
  archive.Section.InstallerFileSize = 100000;
  ReadHeaderAndSettings(*CurrentRun(), archive);
}

bool IsDirectory(const String& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(DerivedDirectories, TheSharedFolderIsCreatedWithItsParents) {
  ScratchDirectory scratch;
  qelu::Run run;
  ScopedRun scope(run);
  struct Case {
    String Name;
    String Expected;
  };
  const String common = SystemDirectoryVariables().CommonDir();
  const Case cases[] = {
      {scratch / "Shared\\Deep\\Folder", scratch / "Shared\\Deep\\Folder"},
      {"QELU Derived Test\\Shared", JoinPath(common, "QELU Derived Test\\Shared")},
  };
  for (const Case& c : cases) {
    ArchiveSettings s = test::ValidSettings();
    s.SharedDirName = c.Name;
    InstallerArchive archive;
    ReadSettings(s, archive);
    EXPECT_EQ(archive.Settings.SharedDir, c.Expected);
    EXPECT_TRUE(IsDirectory(c.Expected)) << c.Expected.c_str();
  }
  RemoveDirectoryA(JoinPath(common, "QELU Derived Test\\Shared").c_str());
  RemoveDirectoryA(JoinPath(common, "QELU Derived Test").c_str());
  ASSERT_TRUE(IsDirectory(common));

  // Without uninstall data there is no shared folder to make.
  ArchiveSettings s = test::ValidSettings();
  s.ProductFlags &= ~kFlagUninstall;
  s.SharedDirName = scratch / "Unused";
  InstallerArchive archive;
  ReadSettings(s, archive);
  EXPECT_EQ(archive.Settings.SharedDir, "");
  EXPECT_FALSE(IsDirectory(scratch / "Unused"));
}

TEST(DerivedDirectories, TheDefaultInstallationDirectoryIsExpandedUnderProgramFiles) {
  ScratchDirectory scratch;
  qelu::Run run;
  ScopedRun scope(run);
  SetEnvironmentVariableA("QELU_DERIVED", "From Environment");
  String program;
  ASSERT_TRUE(ProgramFile(program));
  const String programs = SystemDirectoryVariables().ProgramsDir();
  const String windows = WindowsDirectory();
  const String shared = scratch / "Shared";
  struct Case {
    const char* Stored;
    String Expected;
  };
  const Case cases[] = {
      {"", JoinPath(programs, "Widget")},
      {"Example\\%InstallerFilename%", JoinPath(programs, "Example\\" + FileNamePart(program))},
      {"<OS>\\%QELU_DERIVED%", JoinPath(windows, "From Environment")},
      // The shared folder is settled before the installation directory that may name it.
      {"%SharedDir%\\App", JoinPath(shared, "App")},
      {"%WinDir%\\..\\x", JoinPath(windows, "..\\x")},
      {"<Master>", "<Master>"},
  };
  for (const Case& c : cases) {
    ArchiveSettings s = test::ValidSettings();
    s.SharedDirName = shared;
    s.DefaultInstallDir = c.Stored;
    InstallerArchive archive;
    ReadSettings(s, archive);
    EXPECT_EQ(archive.Settings.DefaultInstallDir, c.Expected) << c.Stored;
  }
  SetEnvironmentVariableA("QELU_DERIVED", nullptr);
}

}  // namespace
}  // namespace qelu
