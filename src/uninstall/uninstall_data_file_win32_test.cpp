/*
 * Tests the file round trip in a scratch directory. The fixture points a Run's UninstallDir and
 * Texts at test values. WriteUninstallData's bytes are compared with an exact expected text, and
 * ReadUninstallData is checked on that file and on a missing one. Writing is checked to fail when
 * the directory is missing.
 */
#include "uninstall/uninstall_data_file_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/file_test_support_win32.h"
#include "core/run_win32.h"
#include "core/text_source_test_support.h"

namespace qelu {
namespace {

class UninstallDataFileTest : public ::testing::Test {
 protected:
  UninstallDataFileTest() : in_force_(run_) {
    run_.UninstallDir = scratch_.Path();
    run_.Texts = &texts_;
  }

  ScratchDirectory scratch_;
  // Every id reads as "t" followed by its number, except 53. Its two-line text checks that inner
  // line ends survive writing and reading.
  FakeTexts texts_{"t%d", {{53, "Remove Qelu Notes\r\nand all of its parts?"}}};
  qelu::Run run_;

 private:
  // Declared last, so it is constructed after run_ and destroyed before it.
  ScopedRun in_force_;
};

TEST_F(UninstallDataFileTest, TheFileIsWrittenByteForByte) {
  run_.Removals.Add(scratch_ / "notes.exe", UninstallEntryKind::File);
  run_.Removals.Add(scratch_ / "Help", UninstallEntryKind::Directory);
  run_.Removals.Add(scratch_ / "HELP", UninstallEntryKind::Directory);
  run_.Removals.Add("QeluNotes.Document", UninstallEntryKind::RegistryKey);
  ASSERT_TRUE(WriteUninstallData(run_, ".qnt~!~QeluNotes.Document~!~open\r\n"));

  const std::string dir = Std(scratch_.Path());
  // The expected text writes a file entry as its bare path, a directory with a leading "~" and a
  // registry key with a leading "!". It holds no line for the second directory, which differs from
  // the first only in case.
  std::string expected = dir + "\\notes.exe\r\n~" + dir +
                         "\\Help\r\n!QeluNotes.Document\r\n\r\n\r\n[Strings]\r\n~10\r\nt10\r\n"
                         "~15\r\nt15\r\n~20\r\nt20\r\n~30\r\nt30\r\n~34\r\nt34\r\n~35\r\nt35\r\n"
                         "~39\r\nt39\r\n~49\r\nt49\r\n"
                         "~53\r\nRemove Qelu Notes\r\nand all of its parts?\r\n"
                         "~55\r\nt55\r\n~56\r\nt56\r\n~57\r\nt57\r\n~58\r\nt58\r\n~59\r\nt59\r\n"
                         "~67\r\nt67\r\n~68\r\nt68\r\n~69\r\nt69\r\n~70\r\nt70\r\n~71\r\nt71\r\n"
                         "~74\r\nt74\r\n"
                         "\r\n\r\n[Associations]\r\n.qnt~!~QeluNotes.Document~!~open\r\n";
  EXPECT_EQ(ReadRaw(scratch_ / "Uninstall.DAT"), expected);

  UninstallDataContents contents;
  ReadUninstallData(UninstallDataPath(run_), contents);
  ASSERT_EQ(contents.Removals.Count(), 3);
  EXPECT_STREQ(contents.Removals[2].c_str(), "!QeluNotes.Document");
  EXPECT_STREQ(contents.Texts.Entry(53, 0)->c_str(), "Remove Qelu Notes\r\nand all of its parts?");
  ASSERT_EQ(contents.Associations.Count(), 1);
  EXPECT_STREQ(contents.Associations[0].Verb.c_str(), "open");
}

TEST_F(UninstallDataFileTest, AnUnwritableFileFails) {
  // Neither of these two levels exists, so the write has no directory to create the file in.
  run_.UninstallDir = scratch_ / "missing\\deeper";
  EXPECT_FALSE(WriteUninstallData(run_, ""));
}

TEST_F(UninstallDataFileTest, AMissingFileReadsAsNothing) {
  UninstallDataContents contents;
  ReadUninstallData(scratch_ / "Uninstall.DAT", contents);
  EXPECT_EQ(contents.Removals.Count(), 0);
  EXPECT_EQ(contents.Associations.Count(), 0);
  // Entry 34 is an empty text, not a null, because reading resets the table to its full size.
  EXPECT_STREQ(contents.Texts.Entry(34, 0)->c_str(), "");
}

}  // namespace
}  // namespace qelu
