/*
 * Tests the string table as a text source: the current language's entries with their placeholders
 * replaced in any letter case. Filled texts show the replacements' percent signs as written. The
 * product name of an entry's first lookup sticks to that entry.
 */
#include "ui/localized_text.h"

#include <gtest/gtest.h>

namespace qelu {
namespace {

// Texts run id by id, each id's languages in order. With CurrentLanguage 1, id 0 is Texts[1] and
// id 1 is Texts[3].
StringTable TwoLanguages() {
  StringTable table;
  table.LanguageNames.SetSize(2);
  table.LanguageNames[0] = "Deutsch";
  table.LanguageNames[1] = "English";
  table.StringCount = 2;
  table.Texts.SetSize(4);
  table.Texts[0] = "Willkommen bei <Product>";
  table.Texts[1] = "Welcome to <PRODUCT> in <os>";
  table.Texts[2] = "Fehler";
  table.Texts[3] = "";
  table.CurrentLanguage = 1;
  return table;
}

TEST(StringTableTexts, ReadTheCurrentLanguageWithPlaceholdersReplaced) {
  StringTable table = TwoLanguages();
  String product("Widget");
  String windows("C:\\WINDOWS");
  StringTableTexts texts(table, &product, &windows);
  EXPECT_EQ(texts.Text(0), "Welcome to Widget in C:\\WINDOWS");
  // Id 1 in English is the empty Texts[3]; id 2 lies past StringCount 2.
  EXPECT_EQ(texts.Text(1), "");
  EXPECT_EQ(texts.Text(2), "");
  EXPECT_EQ(texts.Text(-1), "");
  // The entry keeps the name of its first lookup.
  product = "Gadget";
  EXPECT_EQ(texts.Text(0), "Welcome to Widget in C:\\WINDOWS");
  table.CurrentLanguage = 0;
  // The German entry was never looked up before, so it takes the name as it is now.
  EXPECT_EQ(texts.Text(0), "Willkommen bei Gadget");
  table.CurrentLanguage = 2;
  // A language past the two names reads as empty.
  EXPECT_EQ(texts.Text(0), "");
}

TEST(FillProductAndOs, EveryPlaceholderInAnyCase) {
  const String product("Widget");
  const String windows("C:\\WINDOWS");
  const struct {
    const char* Text;
    const char* Filled;
  } cases[] = {
      {"<product> and <PRODUCT> and <pRoDuCt>", "Widget and Widget and Widget"},
      {"<OS>\\system32 <os>", "C:\\WINDOWS\\system32 C:\\WINDOWS"},
      {"<product <os", "<product <os"},
      {"", ""},
  };
  for (const auto& c : cases) {
    String text(c.Text);
    FillProductAndOs(text, &product, &windows);
    EXPECT_EQ(text, c.Filled) << c.Text;
  }
}

TEST(StringTableTexts, NoReplacementsGiveEmptyPlaceholders) {
  StringTable table = TwoLanguages();
  StringTableTexts texts(table, nullptr, nullptr);
  // Null replacements leave nothing where the placeholders stood, spaces included.
  EXPECT_EQ(texts.Text(0), "Welcome to  in ");
}

TEST(StringTableTexts, FilledTextsShowProductNameAndTranslationAsWritten) {
  StringTable table;
  table.LanguageNames.SetSize(1);
  table.StringCount = 4;
  table.Texts.SetSize(4);
  // The translation's own "%c", "%s" and "%d" are conversions, while the product name's percent
  // signs must come out as written.
  table.Texts[0] = "<product> 50% sure %c: view %s? (%d)";
  table.Texts[1] = "Drive %c of <OS>\\%s is 100%% full";
  table.Texts[2] = "no placeholder %c %s, 10% %d";
  table.Texts[3] = "<product>";
  String product("100% Sure %s%n");
  String windows("C:\\WIN%d");
  StringTableTexts texts(table, &product, &windows);
  struct Case {
    int Id;
    String Expected;
  } cases[] = {
      {0, "100% Sure %s%n 50% sure D: view C:\\log%s.txt? (7)"},
      {1, "Drive D of C:\\WIN%d\\C:\\log%s.txt is 100% full"},
      {2, "no placeholder D C:\\log%s.txt, 10% 7"},
      {3, "100% Sure %s%n"},
  };
  for (const Case& c : cases) {
    // The values fill %c, %s and %d in that order. In id 1, "100%%" comes out as "100%", while
    // "%d" in the Windows directory stays as written.
    EXPECT_EQ(texts.FilledText(c.Id, {'D', "C:\\log%s.txt", 7}), c.Expected) << c.Id;
  }
  // Looked up plainly, the entry keeps its percent signs and the name of its first lookup, and so
  // does its filled form.
  product = "Other";
  // A plain lookup fills no conversions, and the entry still shows the name of its first lookup.
  EXPECT_EQ(texts.Text(0), "100% Sure %s%n 50% sure %c: view %s? (%d)");
  // The copy was made at the first lookup too, so "Other" never appears.
  EXPECT_EQ(texts.FilledText(0, {'x', "y", 1}), "100% Sure %s%n 50% sure x: view y? (1)");
  // StringCount is 4, so id 4 lies outside the table.
  EXPECT_EQ(texts.FilledText(4, {"x"}), "");
}

}  // namespace
}  // namespace qelu
