/*
 * Tests how CorruptArchiveText turns a message template and an ArchiveCode into the text shown to
 * the user. The code's number fills the first %d, a doubled percent sign collapses to one, and
 * every other percent sequence is kept as written. A null or empty template falls back to
 * kCorruptArchiveFallbackText. Each code must show its fixed number after "Error code: ".
 */
#include "archive/corrupt_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "archive/archive_codes.h"

namespace qelu {
namespace {

TEST(CorruptArchiveText, FillsOnlyTheFirstPercentDAndPercentSigns) {
  struct Case {
    const char* Text;
    ArchiveCode Code;
    const char* Expected;
  };
  // Tracing the third case: %s, %n and %x stay, the first %d becomes 110, the second %d stays, and
  // %% becomes a single %. A lone % or one before a space is left alone. kNoArchiveSection shows
  // -1.
  const Case cases[] = {
      {"Defekt: %d", ArchiveCode::kCorruptSettingsStream, "Defekt: 47"},
      {"100% kaputt (%d)", ArchiveCode::kCorruptSectionPointer, "100% kaputt (9)"},
      {"%s %n %x %d %d %%", ArchiveCode::kCorruptDestinationKind, "%s %n %x 110 %d %"},
      {"no code here", ArchiveCode::kCorruptArchiveMagic, "no code here"},
      {"%", ArchiveCode::kCorruptArchiveMagic, "%"},
      {"%d", ArchiveCode::kNoArchiveSection, "-1"},
  };
  for (const Case& c : cases) {
    const String text(c.Text);
    // Streaming the template labels a failure with the case it came from.
    EXPECT_EQ(CorruptArchiveText(&text, c.Code), c.Expected) << c.Text;
  }
}

// Builds the expected text by filling the fallback's first %d with 25, the number of
// kCorruptSettingsChecksum. Both the null and the empty template must give exactly that text.
TEST(CorruptArchiveText, EmptyOrMissingTextGivesTheEnglishFallback) {
  std::string expected = kCorruptArchiveFallbackText;
  expected.replace(expected.find("%d"), 2, "25");
  const String empty;
  EXPECT_EQ(CorruptArchiveText(nullptr, ArchiveCode::kCorruptSettingsChecksum), expected.c_str());
  EXPECT_EQ(CorruptArchiveText(&empty, ArchiveCode::kCorruptSettingsChecksum), expected.c_str());
  // Because only the first %d was filled, finding "Error code: 25" shows that the fallback's first
  // %d is the one after "Error code: ".
  EXPECT_NE(expected.find("Error code: 25"), std::string::npos);
}

// The numbers are what users report and what the documentation lists: a renamed or reordered
// enumerator must not change the number in the box.
TEST(CorruptArchiveText, EveryCodeShowsItsOwnNumber) {
  // Pairs each code with the number it must show. These numbers are fixed values, not positions in
  // the enumeration.
  const std::pair<ArchiveCode, int> codes[] = {
      {ArchiveCode::kCorruptNegativeContentSize, 5}, {ArchiveCode::kCorruptSectionPointer, 9},
      {ArchiveCode::kCorruptSectionSeek, 10},        {ArchiveCode::kCorruptStepDelay, 19},
      {ArchiveCode::kCorruptArchiveMagic, 20},       {ArchiveCode::kCorruptVolumeBaseName, 21},
      {ArchiveCode::kCorruptSettingsSize, 22},       {ArchiveCode::kCorruptPatchOffset, 23},
      {ArchiveCode::kCorruptLicenseCount, 24},       {ArchiveCode::kCorruptSettingsChecksum, 25},
      {ArchiveCode::kCorruptReadmeCount, 26},        {ArchiveCode::kCorruptFileCount, 27},
      {ArchiveCode::kCorruptFileSizeEntry, 28},      {ArchiveCode::kCorruptDataSize, 29},
      {ArchiveCode::kCorruptLanguageCount, 30},      {ArchiveCode::kCorruptStringCount, 31},
      {ArchiveCode::kCorruptSettingsEnd, 32},        {ArchiveCode::kCorruptStubRead, 35},
      {ArchiveCode::kCorruptAssociationCount, 36},   {ArchiveCode::kCorruptUninstallValueCount, 37},
      {ArchiveCode::kCorruptDeletionCount, 38},      {ArchiveCode::kCorruptBitmapSize, 39},
      {ArchiveCode::kCorruptStubChecksum, 40},       {ArchiveCode::kCorruptTrailingRead, 42},
      {ArchiveCode::kCorruptPeOffset, 43},           {ArchiveCode::kCorruptSectionCount, 44},
      {ArchiveCode::kCorruptDataEndOffset, 45},      {ArchiveCode::kCorruptHeaderBounds, 46},
      {ArchiveCode::kCorruptSettingsStream, 47},     {ArchiveCode::kCorruptShortcutCount, 48},
      {ArchiveCode::kCorruptDataBounds, 49},         {ArchiveCode::kCorruptVolumeRead, 50},
      {ArchiveCode::kCorruptDataOverflow, 51},       {ArchiveCode::kCorruptDataChecksum, 55},
      {ArchiveCode::kCorruptDataStream, 60},         {ArchiveCode::kCorruptDeletionDate, 65},
      {ArchiveCode::kCorruptEmptyFileName, 70},      {ArchiveCode::kCorruptNegativeFileSize, 71},
      {ArchiveCode::kCorruptFileTooLarge, 72},       {ArchiveCode::kCorruptRecordBounds, 73},
      {ArchiveCode::kCorruptFileChecksum, 100},      {ArchiveCode::kCorruptDestinationKind, 110},
  };
  // Every code goes through the fallback. rfind takes the last "Error code: ", and substr runs to
  // the end, so the number must end the text with nothing after it.
  for (const auto& [code, number] : codes) {
    const std::string text = CorruptArchiveText(nullptr, code).c_str();
    EXPECT_EQ(text.substr(text.rfind("Error code: ")), "Error code: " + std::to_string(number));
  }
}

}  // namespace
}  // namespace qelu
