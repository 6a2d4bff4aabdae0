#include "archive/corrupt_text.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/archive_codes.h"

namespace qelu {
namespace {

TEST(CorruptArchiveText, FillsOnlyTheFirstPercentD) {
  struct Case {
    const char* text;
    int code;
    const char* expected;
  };
  const Case cases[] = {
      {"Defekt: %d", 47, "Defekt: 47"},
      {"100% kaputt (%d)", 9, "100% kaputt (9)"},
      {"%s %n %x %d %d %%", 110, "%s %n %x 110 %d %%"},
      {"no code here", 20, "no code here"},
      {"%", 20, "%"},
      {"%d", -1, "-1"},
  };
  for (const Case& c : cases) {
    const String text(c.text);
    EXPECT_EQ(CorruptArchiveText(&text, c.code), c.expected) << c.text;
  }
}

TEST(CorruptArchiveText, EmptyOrMissingTextGivesTheEnglishFallback) {
  std::string expected = kCorruptArchiveFallbackText;
  expected.replace(expected.find("%d"), 2, "25");
  const String empty;
  EXPECT_EQ(CorruptArchiveText(nullptr, 25), expected.c_str());
  EXPECT_EQ(CorruptArchiveText(&empty, 25), expected.c_str());
  EXPECT_NE(expected.find("Error code: 25"), std::string::npos);
}

}  // namespace
}  // namespace qelu
