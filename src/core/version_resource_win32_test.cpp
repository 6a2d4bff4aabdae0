/*
 * Checks the reading of version resources against fixture DLLs built beside the test executable,
 * against the running system's kernel32.dll, and against files with no resource. The fixtures
 * cover a translation table that selects a non-default string table, a block without a table, and
 * a value that ends in a NUL. Each test compares both the raw and the normalised FileVersionText.
 */
#include <gtest/gtest.h>

#include "core/file_system_win32.h"
#include "core/file_test_support_win32.h"
#include "core/version_resource_win32.h"
#include "core/version_text.h"

namespace qelu {
namespace {

// The fixture DLLs are built next to the test executable.
String Fixture(const char* name) { return PathInProgramDirectory(name); }

TEST(VersionResource, TranslationTableChoosesTheStringTable) {
  const String dll = Fixture("version_translated.dll");
  String block, translations;
  ASSERT_TRUE(ReadVersionBlock(dll, block));
  EXPECT_TRUE(VersionTranslations(block, translations));
  // The first entry's two words, language then code page, print as eight hex digits and name the
  // string table that both FileVersionText and VersionStringValue read.
  EXPECT_EQ(Std(VersionTranslationText(translations, 0)), "040704B0");
  EXPECT_EQ(Std(FileVersionText(dll, false)), "5.0.2195.1");
  EXPECT_EQ(Std(FileVersionText(dll, true)), "0000000005.0000000000.0000002195.0000000001");
  String value;
  EXPECT_TRUE(VersionStringValue(dll, "ProductName", value));
  EXPECT_EQ(Std(value), "Translated fixture");
  // A missing value gives false and leaves value empty, because VersionStringValue clears it
  // before any lookup.
  EXPECT_FALSE(VersionStringValue(dll, "NoSuchValue", value));
  EXPECT_TRUE(value.IsEmpty());
}

TEST(VersionResource, WithoutTranslationTableTheDefaultIsUsed) {
  const String dll = Fixture("version_untranslated.dll");
  String block, translations;
  ASSERT_TRUE(ReadVersionBlock(dll, block));
  // Without a table VersionTranslations reports false yet still supplies the default, and
  // FileVersionText finds its value in the string table that the default names.
  EXPECT_FALSE(VersionTranslations(block, translations));
  EXPECT_EQ(Std(translations), Std(DefaultVersionTranslation()));
  EXPECT_EQ(Std(FileVersionText(dll, false)), "1.2.3.4beta");
  // Normalising upper-cases letters and gives the last component "4beta" (five characters) five
  // leading zeros, bringing it to ten.
  EXPECT_EQ(Std(FileVersionText(dll, true)), "0000000001.0000000002.0000000003.000004BETA");
}

TEST(VersionResource, TrailingNulIsNotPartOfTheValue) {
  const String dll = Fixture("version_trailing_nul.dll");
  String value;
  ASSERT_TRUE(VersionStringValue(dll, "FileVersion", value));
  EXPECT_EQ(Std(value), "2.5");
  // With the NUL stripped, each of the two components of "2.5" pads to ten digits.
  EXPECT_EQ(Std(FileVersionText(dll, true)), "0000000002.0000000005");
}

// The system library's version is whatever the system reports, so only its shape is checked. It
// must hold only digits and dots, compare equal to its normalised form under CompareVersions, and
// have every normalised component at least ten characters wide.
TEST(VersionResource, SystemLibraryOfTheRunningSystem) {
  const String dll = JoinPath(SystemDirectory(), "kernel32.dll");
  const String text = FileVersionText(dll, false);
  ASSERT_FALSE(text.IsEmpty());
  EXPECT_TRUE(text.ConsistsOf("0123456789.")) << text.c_str();
  const String normalised = FileVersionText(dll, true);
  EXPECT_EQ(CompareVersions(text.c_str(), normalised.c_str()), 0);
  // Steps from component to component: past a dot the step is width plus one, and the last
  // component moves part onto the terminator, which ends the loop.
  for (const char* part = normalised.c_str(); *part;) {
    const char* dot = strchr(part, '.');
    const size_t width = dot ? static_cast<size_t>(dot - part) : strlen(part);
    EXPECT_GE(width, 10u) << normalised.c_str();
    part += dot ? width + 1 : width;
  }
}

TEST(VersionResource, FilesWithoutVersionGiveAnEmptyText) {
  ScratchDirectory scratch;
  const String text_file = scratch / "readme.txt";
  ASSERT_TRUE(WriteRaw(text_file, "FileVersion 1.0\r\n"));
  // A plain text file and a file that does not exist both have no version block.
  for (const String& file : {text_file, scratch / "missing.dll"}) {
    // The block starts non-empty to show that ReadVersionBlock clears it even when it fails.
    String block("stale");
    EXPECT_FALSE(ReadVersionBlock(file, block));
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_TRUE(FileVersionText(file, true).IsEmpty());
    EXPECT_TRUE(FileVersionText(file, false).IsEmpty());
  }
}

}  // namespace
}  // namespace qelu
