#include "ui/localized_text.h"

#include <gtest/gtest.h>

namespace qelu {
namespace {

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
  EXPECT_EQ(texts.Text(1), "");
  EXPECT_EQ(texts.Text(2), "");
  EXPECT_EQ(texts.Text(-1), "");
  // The entry keeps the name of its first lookup.
  product = "Gadget";
  EXPECT_EQ(texts.Text(0), "Welcome to Widget in C:\\WINDOWS");
  table.CurrentLanguage = 0;
  EXPECT_EQ(texts.Text(0), "Willkommen bei Gadget");
  table.CurrentLanguage = 2;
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
  EXPECT_EQ(texts.Text(0), "Welcome to  in ");
}

}  // namespace
}  // namespace qelu
