/*
 * Tests UninstallDataText and ReadUninstallDataText without any file. Covered are the exact output
 * bytes, a round trip, header matching only at line starts, a table of malformed inputs, the verb
 * separator case and both line limits.
 */
#include "uninstall/uninstall_data.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/text_source_test_support.h"

namespace qelu {
namespace {

// Every id the test does not set reads as "text <id>".
FakeTexts NumberedTexts() { return FakeTexts("text %d"); }

std::vector<std::string> Lines(const Vector<String>& lines) {
  std::vector<std::string> result;
  for (const String& line : lines) result.emplace_back(line.c_str(), line.Length());
  return result;
}

std::string SavedText(const UninstallDataContents& contents, int id) {
  const String* text = contents.Texts.Entry(id, 0);
  // "<outside>" marks an id with no Entry, so a test can tell an id beyond the table from a slot
  // that is merely empty.
  return text ? std::string(text->c_str(), text->Length()) : std::string("<outside>");
}

UninstallDataContents Read(const std::string& text) {
  UninstallDataContents contents;
  // Built with an explicit length, so texts with embedded NULs reach the reader whole.
  ReadUninstallDataText(String(text.data(), static_cast<int>(text.size())), contents);
  return contents;
}

TEST(UninstallDataTest, TextHasItsThreePartsByteForByte) {
  FakeTexts texts = NumberedTexts();
  // This text holds "%s" and a line end. Both appear unchanged in the expected text because texts
  // are appended, not formatted.
  texts.Texts[10] = "Failed:\r\n%s";
  const String text =
      UninstallDataText("C:\\App\\a.exe\r\n~C:\\App\r\n", texts, ".qel~!~QeluDoc~!~open\r\n");
  std::string expected =
      "C:\\App\\a.exe\r\n~C:\\App\r\n\r\n\r\n[Strings]\r\n~10\r\nFailed:\r\n%s\r\n";
  for (int id : {15, 20, 30, 34, 35, 39, 49, 53, 55, 56, 57, 58, 59, 67, 68, 69, 70, 71, 74}) {
    expected += "~" + std::to_string(id) + "\r\ntext " + std::to_string(id) + "\r\n";
  }
  expected += "\r\n\r\n[Associations]\r\n.qel~!~QeluDoc~!~open\r\n";
  EXPECT_EQ(std::string(text.c_str(), text.Length()), expected);

  // With no association list the header is left out, and an empty removal list still leaves the
  // two blank lines before [Strings].
  const String without = UninstallDataText("", texts, "");
  EXPECT_EQ(std::string(without.c_str()).find("[Associations]"), std::string::npos);
  EXPECT_TRUE(std::string(without.c_str()).rfind("\r\n\r\n[Strings]\r\n~10\r\n", 0) == 0);
}

TEST(UninstallDataTest, WhatIsWrittenReadsBack) {
  FakeTexts texts = NumberedTexts();
  texts.Texts[53] = "Remove <nothing>\r\nand all its parts?";
  texts.Texts[58] = "";
  const String text =
      UninstallDataText("C:\\App\\a.exe\r\nC:\\App\\a.exe\r\n~C:\\App\\Sub\r\n!QeluDoc\r\n", texts,
                        ".qel~!~QeluDoc~!~open\r\n.qe2~!~Qelu Two~!~print\r\n");
  const UninstallDataContents contents = Read(std::string(text.c_str(), text.Length()));
  // Duplicate removal lines are kept, and the "~" and "!" prefixes stay part of the lines.
  EXPECT_EQ(Lines(contents.Removals), (std::vector<std::string>{"C:\\App\\a.exe", "C:\\App\\a.exe",
                                                                "~C:\\App\\Sub", "!QeluDoc"}));
  EXPECT_EQ(SavedText(contents, 53), "Remove <nothing>\r\nand all its parts?");
  // Id 58 is written as "~58" followed by an empty line, and TrimRight leaves it empty. Id 11 is
  // never written and reads as empty, not "<outside>".
  EXPECT_EQ(SavedText(contents, 58), "");
  EXPECT_EQ(SavedText(contents, 74), "text 74");
  EXPECT_EQ(SavedText(contents, 11), "");
  ASSERT_EQ(contents.Associations.Count(), 2);
  EXPECT_STREQ(contents.Associations[1].Extension.c_str(), ".qe2");
  EXPECT_STREQ(contents.Associations[1].TypeName.c_str(), "Qelu Two");
  EXPECT_STREQ(contents.Associations[1].Verb.c_str(), "print");
  EXPECT_TRUE(contents.UnreadAssociations.IsEmpty());
}

// A header counts only where a line begins: a path or a text that holds one stays whole.
TEST(UninstallDataTest, HeadersCountOnlyAtTheStartOfALine) {
  // Headers appear inside a path, in lower case after a path separator, inside a text and inside a
  // type name. Only the headers that start a line split the parts.
  const UninstallDataContents contents = Read(
      "C:\\Data\\[Strings]\\a.txt\r\n~C:\\Data\\[associations]\r\n"
      "[Strings]\r\n~10\r\nSee [Associations] below\r\n"
      "[Associations]\r\n.a~!~A [Strings]~!~open\r\n");
  EXPECT_EQ(Lines(contents.Removals),
            (std::vector<std::string>{"C:\\Data\\[Strings]\\a.txt", "~C:\\Data\\[associations]"}));
  EXPECT_EQ(SavedText(contents, 10), "See [Associations] below");
  ASSERT_EQ(contents.Associations.Count(), 1);
  EXPECT_STREQ(contents.Associations[0].TypeName.c_str(), "A [Strings]");
}

TEST(UninstallDataTest, ReadingTable) {
  // Each row gives an input and the removals, chosen saved texts and association count it must
  // read as. In the id row, "~1,000" overwrites "~1000", and id 0 reads empty because its slot
  // exists but is never filled. In the cut row, "~ not an id" ends text 34, and "lost" after it
  // belongs to no id.
  struct Row {
    const char* Name;
    std::string Text;
    std::vector<std::string> Removals;
    std::map<int, std::string> Texts;  // id -> text, checked
    int Associations;
  } rows[] = {
      {"no strings header: all of it is the removal list",
       "C:\\a\r\n\r\n~10\n\rC:\\b\rC:\\c\n~C:\\d",
       {"C:\\a", "~10", "C:\\b", "C:\\c", "~C:\\d"},
       {{10, ""}},
       0},
      {"headers in any letter case",
       "C:\\a\r\n[sTrInGs]\r\n~30\r\nx\r\n[ASSOCIATIONS]\r\n.a~!~b~!~c",
       {"C:\\a"},
       {{30, "x"}},
       1},
      {"a text is cut at its first line that begins with ~",
       "[Strings]\r\n~34\r\nfirst\r\n~ not an id\r\nlost\r\n~35\r\n",
       {},
       {{34, "first"}, {35, ""}},
       0},
      {"every id from 1 to 1000; others ignored",
       "[Strings]\r\n~1\r\none\r\n~1000\r\nthousand\r\n~1001\r\nno\r\n~0\r\nzero\r\n~-3\r\nneg\r\n"
       "~ 999 \r\nnine\r\n~1,000\r\ngrouped\r\n",
       {},
       {{1, "one"}, {1000, "grouped"}, {999, "nine"}, {0, ""}},
       0},
      {"trailing blanks of a text go, inner line ends stay",
       "[Strings]\r\n~20\r\n  a \t\r\n\r\nb  \r\n\r\n\r\n",
       {},
       {{20, "  a \t\r\n\r\nb"}},
       0},
      {"blank fields drop an association line",
       "[Strings]\r\n[Associations]\r\n.a~!~A~!~open\r\n~!~A~!~open\r\n.b~!~ ~!~open\r\n"
       ".c~!~C~!~\t\r\n.d~!~D\r\n.e\r\n\r\n.f~!~F~!~go~!~on\r\n",
       {},
       {},
       2},
  };
  for (const Row& row : rows) {
    const UninstallDataContents contents = Read(row.Text);
    EXPECT_EQ(Lines(contents.Removals), row.Removals) << row.Name;
    for (const auto& [id, text] : row.Texts) {
      EXPECT_EQ(SavedText(contents, id), text) << row.Name << ": id " << id;
    }
    EXPECT_EQ(contents.Associations.Count(), row.Associations) << row.Name;
  }
}

TEST(UninstallDataTest, AVerbMayHoldTheSeparator) {
  const UninstallDataContents contents = Read("[Strings]\r\n[Associations]\r\n.f~!~F~!~go~!~on");
  ASSERT_EQ(contents.Associations.Count(), 1);
  // Only the first two separators split, so the verb keeps the third. The line also has no final
  // line end.
  EXPECT_STREQ(contents.Associations[0].Verb.c_str(), "go~!~on");
}

TEST(UninstallDataTest, AssociationLinesBeyondTheLimitAreKeptUnread) {
  std::string text = "[Strings]\r\n[Associations]\r\n";
  // The header's own line end makes the first, empty, line.
  for (int i = 1; i < kMaxUninstallDataLines; ++i) text += ".a~!~A~!~open\r\n";
  text += ".late~!~L~!~open\r\n.later~!~L~!~open\r\n";
  const UninstallDataContents contents = Read(text);
  // The header's empty line plus 499 records use up the 500 pops, so the two late lines stay
  // unread with their line ends.
  EXPECT_EQ(contents.Associations.Count(), kMaxUninstallDataLines - 1);
  EXPECT_STREQ(contents.UnreadAssociations.c_str(), ".late~!~L~!~open\r\n.later~!~L~!~open\r\n");
}

TEST(UninstallDataTest, StringsPartIsReadForAtMostItsLineLimit) {
  // After "[Strings]" come 500 line ends before "~10", so 500 empty lines use the whole limit. The
  // second text has 499, so "~10" is the 500th line and its text is read.
  std::string text = "[Strings]";
  for (int i = 1; i < kMaxUninstallDataLines; ++i) text += "\r\n";
  text += "\r\n~10\r\ntoo late\r\n";
  EXPECT_EQ(SavedText(Read(text), 10), "");
  text = "[Strings]";
  for (int i = 1; i < kMaxUninstallDataLines - 1; ++i) text += "\r\n";
  text += "\r\n~10\r\nin time\r\n";
  EXPECT_EQ(SavedText(Read(text), 10), "in time");
}

}  // namespace
}  // namespace qelu
