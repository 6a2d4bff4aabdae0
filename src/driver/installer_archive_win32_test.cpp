/*
 * Death tests and plain tests for how the installer ends on a damaged archive and how it reads its
 * own file. Each death test first sends fatal boxes to stderr through ReportBoxes. It then drives
 * one end (StopCorruptArchive, RequireArchiveOk, ReadHeaderAndSettings, LocateArchive or
 * ReadDataPart) and matches the box's caption, flags and text in the child's output. The box shows
 * the English fallback text until a string table has been read, and the archive's own translated
 * text after that. The plain tests check ReadableSectionSize against this test program's loaded
 * image, and DiskFileSource's bounds against a temporary file.
 */
#include "driver/installer_archive_win32.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "archive/archive_codes.h"
#include "archive/disk_file_source_win32.h"
#include "archive/test_archive_writer.h"
#include "core/death_test_support_win32.h"
#include "core/file_system_win32.h"
#include "core/run_win32.h"
#include "core/seams.h"
#include "driver/fatal_box_win32.h"
#include "driver/stop_corrupt_archive_win32.h"
#include "driver/volume_files_win32.h"
#include "ui/localized_text.h"

namespace qelu {
namespace {

// Boxes go to stderr through the stub's own fatal sink, so the parent sees the real end.
void ReportBoxes() {
  // Static, so the Ui and its seams stay installed for the rest of the child process, which ends
  // through the fatal sink instead of returning from this function.
  static StderrUi ui;
  static ScopedSeams seams(Seams{.Ui = &ui});
  SetFatalSink(ShowFatalBoxAndExit);
}

// Before any string table has been read, the English text is shown, ending with the error code.
TEST(StopCorruptArchiveDeathTest, EnglishFallbackBeforeTheStringTable) {
  EXPECT_EXIT(
      {
        ReportBoxes();
        StopCorruptArchive(ArchiveCode::kCorruptSettingsStream);
      },
      testing::ExitedWithCode(1),
      "box owner=0 caption=FATAL ERROR flags=0x2010 text=This installation program is corrupt\\. "
      " .*<CR><LF><CR><LF>Error code: 47\\|");
}

// Texts[13] is the slot read for the corrupt-installer text. Only %d is filled, with the code of
// kCorruptFileChecksum (100 in the expected text), and %s, %n and the trailing percent stay as
// written.
TEST(StopCorruptArchiveDeathTest, LocalizedTextKeepsEveryOtherPercentAsWritten) {
  EXPECT_EXIT(
      {
        ReportBoxes();
        static StringTable table;
        table.LanguageNames.SetSize(1);
        table.StringCount = 14;
        table.Texts.SetSize(14);
        table.Texts[13] = "Defekt %s%n (%d) 100%";
        static StringTableTexts texts(table, nullptr, nullptr);
        static qelu::Run run;
        static ScopedRun scope(run);
        run.Texts = &texts;
        StopCorruptArchive(ArchiveCode::kCorruptFileChecksum);
      },
      testing::ExitedWithCode(1), "text=Defekt %s%n \\(100\\) 100%\\|");
}

// The settings of an archive whose damage lies after its string table (a wrong end marker) or in
// it (no language), with a translated corrupt-installer text and a product name full of percent
// signs.
void ReadDamagedSettings(bool damage_after_the_table) {
  ReportBoxes();
  ArchiveSettings s = test::ValidSettings();
  s.ProductFlags |= kFlagNoBackground;
  // The name takes the place of <product> and is not used as a format, so its percent signs must
  // reach the box unchanged.
  s.ProductName = "100% Sure %s%n";
  s.Strings.StringCount = 14;
  s.Strings.Texts.SetSize(14);
  s.Strings.Texts[13] = "<product> ist defekt (%d), 50% sicher";
  // With true, the wrong end marker lies after the table, so the box uses the translated text with
  // code 32. With false, a table without languages is itself damaged, so the English fallback
  // shows code 30.
  if (damage_after_the_table) {
    s.SettingsEndMarker = 0;
  } else {
    s.Strings.LanguageNames.SetSize(0);
  }
  static test::Bytes section;
  section = test::SectionBytes(test::SettingsBytes(s), {});
  static qelu::Run run;
  static ScopedRun scope(run);
  static InstallerArchive archive;
  archive.Base = section.data();
  archive.MappedSize = static_cast<int64_t>(section.size());
  archive.Section.InstallerFileSize = 1 << 20;
  ReadHeaderAndSettings(run, archive);
}

TEST(ReadHeaderAndSettingsDeathTest, TheArchivesOwnCorruptTextOnceItsTableIsRead) {
  EXPECT_EXIT(ReadDamagedSettings(true), testing::ExitedWithCode(1),
              "caption=FATAL ERROR flags=0x2010 text=100% Sure %s%n ist defekt \\(32\\), 50% "
              "sicher\\|");
  EXPECT_EXIT(ReadDamagedSettings(false), testing::ExitedWithCode(1),
              "text=This installation program is corrupt\\. .*Error code: 30\\|");
}

TEST(RequireArchiveOkDeathTest, TheOtherEndsOfAnArchive) {
  RequireArchiveOk(ArchiveCode::kOk);  // returns
  EXPECT_EXIT(
      {
        ReportBoxes();
        RequireArchiveOk(ArchiveCode::kNoArchiveSection);
      },
      testing::ExitedWithCode(1),
      "caption=FATAL ERROR flags=0x2010 text=This program performs installations and "
      "uninstallations\\.<CR><LF>There is no installation archive present\\.<CR><LF>No "
      "Uninstallation parameters were specified\\.<CR><LF><CR><LF>You should not delete this "
      "program or execute it directly\\.\\|");
  // The second argument gives the version named for QELU: 1700 appears as 17.0, against the
  // installer's 16.0.
  EXPECT_EXIT(
      {
        ReportBoxes();
        RequireArchiveOk(ArchiveCode::kFormatTooNew, 1700);
      },
      testing::ExitedWithCode(1),
      "text=The installer version \\(16\\.0\\) does not match the version of QELU \\(17\\.0\\)\\. "
      " Close all applications and reinstall QELU\\.\\|");
  EXPECT_EXIT(
      {
        ReportBoxes();
        RequireArchiveOk(ArchiveCode::kCorruptSectionCount);
      },
      testing::ExitedWithCode(1), "Error code: 44\\|");
}

// The test program has no archive section, so locating it ends with the no-archive text.
TEST(LocateArchiveDeathTest, AProgramWithoutTheSectionHasNoArchive) {
  EXPECT_EXIT(
      {
        ReportBoxes();
        String path;
        ASSERT_TRUE(ProgramFile(path));
        DiskFile file;
        ASSERT_EQ(file.Open(path, kOpenForReading), FileOk);
        DiskFileSource source(file);
        InstallerArchive archive;
        LocateArchive(source, archive);
      },
      testing::ExitedWithCode(1), "There is no installation archive present");
}

// Follows the DOS header's e_lfanew to the NT headers of the loaded module and returns the
// module's first section header.
const IMAGE_SECTION_HEADER* FirstSection(HMODULE module) {
  const auto* image = reinterpret_cast<const uint8_t*>(module);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
  return IMAGE_FIRST_SECTION(nt);
}

TEST(ReadableSectionSize, StaysInsideTheLoadedImage) {
  HMODULE module = GetModuleHandleA(nullptr);
  const IMAGE_SECTION_HEADER* text = FirstSection(module);
  ArchiveSection section;
  section.VirtualAddress = text->VirtualAddress;
  section.VirtualSize = text->Misc.VirtualSize;
  // The first section lies wholly inside the image, so all of its virtual size is readable.
  EXPECT_EQ(ReadableSectionSize(module, section), int64_t{text->Misc.VirtualSize});
  section.VirtualSize = 0;
  // When the virtual size is zero, the raw size is used instead.
  section.SizeOfRawData = 16;
  EXPECT_EQ(ReadableSectionSize(module, section), 16);
  // A section claimed to reach past the image ends with the image.
  const auto* image = reinterpret_cast<const uint8_t*>(module);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
  const uint32_t image_size = nt->OptionalHeader.SizeOfImage;
  // A virtual size near 4 GiB is cut off at the image's end.
  section.VirtualSize = 0xFFFFFFF0u;
  EXPECT_LE(ReadableSectionSize(module, section), int64_t{image_size - text->VirtualAddress});
  // A section that starts at the image's end has no readable bytes.
  section.VirtualAddress = image_size;
  EXPECT_EQ(ReadableSectionSize(module, section), 0);
}

TEST(DiskFileSource, ReadsAtOffsetsWithinTheFile) {
  char directory[MAX_PATH];
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, directory);
  GetTempFileNameA(directory, "qar", 0, path);
  ASSERT_TRUE(WriteWholeFile(path, "0123456789", 10));
  {
    DiskFile file;
    ASSERT_EQ(file.Open(path, kOpenForReading), FileOk);
    DiskFileSource source(file);
    EXPECT_EQ(source.Size(), 10);
    // Five zeroed bytes leave a terminator after the four bytes read, which EXPECT_STREQ needs.
    char bytes[5] = {};
    EXPECT_TRUE(source.ReadAt(6, bytes, 4));
    EXPECT_STREQ(bytes, "6789");
    // Reads are all or nothing: 8 plus 4 goes past the 10-byte end, so the whole read fails.
    EXPECT_FALSE(source.ReadAt(8, bytes, 4));
    // Negative offsets and offsets past the file fail, while a zero-length read at the very end
    // succeeds.
    EXPECT_FALSE(source.ReadAt(-1, bytes, 1));
    EXPECT_FALSE(source.ReadAt(int64_t{1} << 32, bytes, 1));
    EXPECT_TRUE(source.ReadAt(10, bytes, 0));
  }
  DeleteFileA(path);
}

// A size far beyond what the section holds is a damaged archive, never a request for memory.
TEST(ReadDataPartDeathTest, ADataSizeTheSectionDoesNotHoldIsCorrupt) {
  // DataStart 16 to DataEndOffset 48 fits inside the 64-byte section, but a DataSize of 0x7FFFFFF0
  // does not, so ReadDataPart ends with code 29. The source wraps a file that was never opened.
  EXPECT_EXIT(
      {
        ReportBoxes();
        static const uint8_t section[64] = {};
        InstallerArchive archive;
        archive.Base = section;
        archive.MappedSize = sizeof section;
        archive.Header.DataStart = 16;
        archive.Header.DataEndOffset = 48;
        archive.Header.DataSize = 0x7FFFFFF0;
        DiskFile unused;
        DiskFileSource source(unused);
        VolumeFiles volumes(*CurrentRun());
        ReadDataPart(source, archive, volumes);
      },
      testing::ExitedWithCode(1), "Error code: 29\\|");
}

}  // namespace
}  // namespace qelu
