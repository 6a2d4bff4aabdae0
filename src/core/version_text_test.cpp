/*
 * Table tests for cleaning and normalising version text, formatting translation entries and
 * trimming NULs.
 */
#include "core/version_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qelu {
namespace {

// Builds from the length rather than the terminator, so NULs left inside a value still show in the
// comparison.
std::string S(const String& s) { return std::string(s.c_str(), s.Length()); }

TEST(VersionText, CleanUpAndNormalise) {
  // Splitting happens only at dots, so "1.0(build7)" has the nine-character component "0(BUILD7)",
  // which gets one zero. An eleven-digit component stays as it is, and input of only whitespace
  // cleans to empty and is not padded.
  const struct {
    const char* Raw;
    const char* Clean;
    const char* Normalised;
  } cases[] = {
      {"5, 0, 2195, 1", "5.0.2195.1", "0000000005.0000000000.0000002195.0000000001"},
      {"1.2.30", "1.2.30", "0000000001.0000000002.0000000030"},
      {" 1.0 \t(build\r\n 7)", "1.0(build7)", "0000000001.00(BUILD7)"},
      {"2.0b", "2.0b",
       "0000000002.00000000"
       "0B"},
      {"12345678901.1", "12345678901.1", "12345678901.0000000001"},
      {"1..2.", "1..2.", "0000000001.0000000000.0000000002.0000000000"},
      {" \t", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Raw);
    EXPECT_EQ(S(CleanVersionText(c.Raw, false)), c.Clean);
    EXPECT_EQ(S(CleanVersionText(c.Raw, true)), c.Normalised);
  }
}

TEST(VersionText, Translations) {
  EXPECT_EQ(S(VersionTranslationText(DefaultVersionTranslation(), 0)), "040904E4");
  // Two entries, the second with a zero code-page word that still prints as four zeros. Index 2
  // lies past the table, and a 2-byte table has no whole entry.
  const String table("\x07\x04\xB0\x04\x09\x04\x00\x00", 8);
  EXPECT_EQ(S(VersionTranslationText(table, 0)), "040704B0");
  EXPECT_EQ(S(VersionTranslationText(table, 1)), "04090000");
  EXPECT_EQ(S(VersionTranslationText(table, 2)), "");
  EXPECT_EQ(S(VersionTranslationText(String("\x09\x04", 2), 0)), "");
}

TEST(VersionText, TrailingNulsGo) {
  String value("1.2.3\0\0", 7);
  RemoveTrailingNuls(value);
  EXPECT_EQ(S(value), "1.2.3");
  // A value that is only a NUL trims to empty.
  String empty("\0", 1);
  RemoveTrailingNuls(empty);
  EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace
}  // namespace qelu
