#include "core/text_fill.h"

#include <gtest/gtest.h>

#include <string>

namespace qelu {
namespace {

std::string Bytes(const String& text) { return std::string(text.c_str(), text.Length()); }

TEST(FillText, FillsOnlyTheDeclaredConversionsInOrder) {
  const String path = "C:\\100% Sure\\%s%n.txt";
  struct Case {
    const char* Text;
    std::string Expected;
  } cases[] = {
      // Every value at the conversion it declares, in order.
      {"Cannot open %s (%d), drive %c:, %u bytes",
       "Cannot open C:\\100% Sure\\%s%n.txt (-5), "
       "drive D:, 4294967295 bytes"},
      // A percent sign written as such, and every other '%' shown as written.
      {"50% sure, 100%% done, %n%x%p%.2f%5d%-s%", "50% sure, 100% done, %n%x%p%.2f%5d%-s%"},
      // A conversion out of order stays; the values keep their order.
      {"%d before %s: %d then %c and %u",
       "%d before C:\\100% Sure\\%s%n.txt: -5 then D and "
       "4294967295"},
      // A conversion beyond the values stays.
      {"%s %d %c %u %s %d", "C:\\100% Sure\\%s%n.txt -5 D 4294967295 %s %d"},
      // "%%s" is a percent sign and an s, never a conversion.
      {"%%s%%d%s", "%s%dC:\\100% Sure\\%s%n.txt"},
      {"", ""},
      {"%", "%"},
      {"%%", "%"},
      {"%%%", "%%"},
      {"no conversion at all", "no conversion at all"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(FillText(c.Text, {path, -5, 'D', 4294967295u})), c.Expected) << c.Text;
  }
}

TEST(FillText, NumbersAndCharacters) {
  // A value refers to its text, so the text must outlive the table.
  const String with_nul("a\0b", 3);
  struct Case {
    FillValue Value;
    const char* Text;
    std::string Expected;
  } cases[] = {
      {0, "%d", "0"},
      {-2147483647 - 1, "%d", "-2147483648"},
      {2147483647, "%d", "2147483647"},
      {-9223372036854775807LL - 1, "%d", "-9223372036854775808"},
      {18446744073709551615ULL, "%u", "18446744073709551615"},
      {0u, "%u", "0"},
      {32ul, "Error code: %u", "Error code: 32"},
      {'%', "[%c]", "[%]"},
      {'\0', "a%cb", std::string("a\0b", 3)},
      {static_cast<const char*>(nullptr), "<%s>", "<>"},
      {with_nul, "<%s>", std::string("<a\0b>", 5)},
  };
  for (const Case& c : cases) EXPECT_EQ(Bytes(FillText(c.Text, {c.Value})), c.Expected) << c.Text;
}

TEST(FillText, ATextIsNeverAFormat) {
  // What printf would read past its arguments or write through: shown as written.
  EXPECT_EQ(FillText("%s%s%s%s%n%n%n", {}), "%s%s%s%s%n%n%n");
  EXPECT_EQ(FillText(String("Setup of %n%s"), {}), "Setup of %n%s");
  EXPECT_EQ(FillText(static_cast<const char*>(nullptr), {1}), "");
}

TEST(FillText, TheResultIsAsLongAsItNeedsToBe) {
  // Far beyond any fixed working buffer, in the text and in a value.
  std::string lines;
  for (int i = 0; i < 20000; ++i)
    lines += "C:\\Program Files\\Product\\file" + std::to_string(i) + ".dll\r\n";
  ASSERT_GT(lines.size(), 100000u * 5);
  const String failures(lines.c_str(), static_cast<int>(lines.size()));
  const String filled = FillText("These could not be removed:\r\n%s\r\nDone.", {failures});
  EXPECT_EQ(Bytes(filled), "These could not be removed:\r\n" + lines + "\r\nDone.");

  std::string long_text(200000, '%');
  const String text(long_text.c_str(), static_cast<int>(long_text.size()));
  EXPECT_EQ(FillText(text, {}).Length(), 100000);
}

TEST(AppendFilledText, AddsToWhatIsThereEvenFromItself) {
  String report = "earlier %s\r\n";
  AppendFilledText(report, "%s: %d\r\n", {"C:\\a%d.dll", 2});
  EXPECT_EQ(report, "earlier %s\r\nC:\\a%d.dll: 2\r\n");
  AppendFilledText(report, report, {report});
  EXPECT_EQ(report,
            "earlier %s\r\nC:\\a%d.dll: 2\r\n"
            "earlier earlier %s\r\nC:\\a%d.dll: 2\r\n\r\nC:\\a%d.dll: 2\r\n");
}

TEST(PercentSignsDoubled, FillingGivesTheTextBack) {
  for (const char* text : {"", "100% Sure", "%s%n", "%%", "plain", "%"}) {
    EXPECT_EQ(FillText(PercentSignsDoubled(text), {1, "x", 'c'}), text) << text;
  }
  EXPECT_EQ(PercentSignsDoubled("100% Sure %s"), "100%% Sure %%s");
}

}  // namespace
}  // namespace qelu
