/*
 * Checks extraction (Middle, CutOut, the splits), line popping, quoted extraction, Tokenise with
 * each flag, line-ending normalisation and removal of pause lines. Table rows run in loops that
 * compare each result with its expected texts. Text converts a String to std::string by its stored
 * length, so embedded NULs take part in comparisons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/string.h"

namespace qelu {
namespace {

std::string Text(const String& s) { return std::string(s.c_str(), s.Length()); }

TEST(StringExtract, MiddleCutAndSplit) {
  String s("abcdef");
  EXPECT_EQ(Text(s.Middle(2, 2)), "cd");
  // Start -3 is clipped to 0, but the count of 2 is kept.
  EXPECT_EQ(Text(s.Middle(-3, 2)), "ab");
  EXPECT_EQ(Text(s.Middle(4, 99)), "ef");
  EXPECT_EQ(Text(s.Middle(6, 1)), "");
  EXPECT_EQ(Text(s.Middle(1, 0)), "");
  EXPECT_EQ(Text(s.CutOut(1, 2)), "bc");
  // CutOut removed "bc" from s itself.
  EXPECT_EQ(Text(s), "adef");

  String path("C:\\Dir\\Sub\\file.txt");
  EXPECT_EQ(Text(path.SplitOffAt("\\SUB", Case::kIgnore)), "\\Sub\\file.txt");
  EXPECT_EQ(Text(path), "C:\\Dir");
  // With no match, nothing is returned and path keeps its text.
  EXPECT_EQ(Text(path.SplitOffAt("x")), "");
  EXPECT_EQ(Text(path), "C:\\Dir");

  String pair("key=value=more");
  EXPECT_EQ(Text(pair.SplitAt('=')), "key");
  EXPECT_EQ(Text(pair), "value=more");
  EXPECT_EQ(Text(pair.SplitAt('#')), "value=more");
  // Without '#', the whole rest was moved out, leaving pair empty.
  EXPECT_TRUE(pair.IsEmpty());
}

TEST(StringExtract, PopFirstLine) {
  struct Row {
    const char* Text;
    const char* Line;
    const char* WithEnding;
    const char* Rest;
  } rows[] = {
      {"a\r\nb", "a", "a\r\n", "b"}, {"a\n\rb", "a", "a\n\r", "b"}, {"a\rb", "a", "a\r", "b"},
      {"a\nb", "a", "a\n", "b"},     {"a\n\nb", "a", "a\n", "\nb"}, {"abc", "abc", "abc", ""},
      {"\r\n", "", "\r\n", ""},
  };
  for (const Row& c : rows) {
    // s and t start from the same text, so both pop variants are checked against the same
    // remainder. The "a\n\nb" row shows that only one LF is consumed.
    String s(c.Text), t(c.Text);
    EXPECT_EQ(Text(s.PopFirstLine()), c.Line) << c.Text;
    EXPECT_EQ(Text(s), c.Rest) << c.Text;
    EXPECT_EQ(Text(t.PopFirstLineWithEnding()), c.WithEnding) << c.Text;
    EXPECT_EQ(Text(t), c.Rest) << c.Text;
  }
  // The explicit length keeps the NUL, which ends the line like a line break.
  String nul("a\0b", 3);
  EXPECT_EQ(Text(nul.PopFirstLine()), "a");
  EXPECT_EQ(Text(nul), "b");
}

TEST(StringExtract, ExtractQuoted) {
  String s("x 'it''s' y");
  // Index 0 holds 'x', not a quote, so nothing is extracted and s is unchanged.
  EXPECT_EQ(Text(s.ExtractQuoted('\'', 0)), "");
  EXPECT_EQ(Text(s.ExtractQuoted('\'', 2)), "it's");
  EXPECT_EQ(Text(s), "x  y");
  String open("\"abc");
  // An unclosed quote takes the rest of the text, and the whole text, opening quote included, is
  // removed.
  EXPECT_EQ(Text(open.ExtractQuoted('"', 0)), "abc");
  EXPECT_TRUE(open.IsEmpty());
  String empty("\"\"rest");
  EXPECT_EQ(Text(empty.ExtractQuoted('"', 0)), "");
  EXPECT_EQ(Text(empty), "rest");
}

TEST(StringTokenise, Flags) {
  struct Row {
    std::string Text;
    const char* Delimiters;
    unsigned Flags;
    std::vector<std::string> Tokens;
  } rows[] = {
      {"a,b,,c", ",", 0, {"a", "b", "c"}},
      {"a,b,,c", ",", kTokenKeepEmpty, {"a", "b", "", "c"}},
      {"a,b,", ",", kTokenKeepEmpty, {"a", "b", ""}},
      {"a,b,", ",", 0, {"a", "b"}},
      {"", ",", kTokenKeepEmpty, {}},
      {"a\r\n\r\nb", "", kTokenKeepEmpty | kTokenNulEnds | kTokenLineEnds, {"a", "", "b"}},
      {"a\n\rb\rc\nd", "", kTokenLineEnds, {"a", "b", "c", "d"}},
      {std::string("a\0b", 3), "", kTokenNulEnds, {"a", "b"}},
      {std::string("a\0b", 3), "", 0, {std::string("a\0b", 3)}},
      {" a , b ", ",", kTokenTrim, {"a", "b"}},
      {"\"a,b\",c", ",", kTokenQuotes, {"\"a,b\"", "c"}},
      {"\"a,b\",c", ",", kTokenQuotes | kTokenUnquote, {"a,b", "c"}},
      {"\"a\"\"b\",c", ",", kTokenQuotes | kTokenUnquote | kTokenUndoubleQuotes, {"a\"b", "c"}},
      {"\"a\"\"b\",c", ",", kTokenQuotes | kTokenUnquote, {"a\"\"b", "c"}},
      {" \" a \" ,b", ",", kTokenQuotes | kTokenUnquote | kTokenTrim, {"a", "b"}},
      {"a,b\r\nc", ",", kTokenKeepDelimiter | kTokenLineEnds, {"a,", "b\r\n", "c"}},
      {"a;;b;c", ";", kTokenDoubledDelimiter, {"a;;b", "c"}},
      {"a\\,b,c", ",", kTokenBackslashEscape, {"a\\,b", "c"}},
      {"\"a\\\",b\",c", ",", kTokenQuotes | kTokenBackslashEscape, {"\"a\\\",b\"", "c"}},
      {"a b\tc", " \t", 0, {"a", "b", "c"}},
  };
  for (const Row& c : rows) {
    // Built with an explicit length so rows holding NUL bytes keep them.
    String s(c.Text.data(), static_cast<int>(c.Text.size()));
    std::vector<String> tokens;
    // The return value must equal the number of tokens collected.
    EXPECT_EQ(s.Tokenise(c.Delimiters, c.Flags, tokens), static_cast<int>(c.Tokens.size()))
        << c.Text;
    std::vector<std::string> texts;
    for (const String& t : tokens) texts.push_back(Text(t));
    EXPECT_EQ(texts, c.Tokens) << c.Text << " flags " << std::hex << c.Flags;
  }
}

TEST(StringLines, NormaliseLineEndings) {
  String s("a\nb\rc\n\rd");
  // Three endings change: the LF, the lone CR and the LF CR pair, each becoming CR LF.
  EXPECT_EQ(s.NormaliseLineEndings(), 3);
  EXPECT_EQ(Text(s), "a\r\nb\r\nc\r\nd");
  // Text that is already normalised reports no change.
  EXPECT_EQ(s.NormaliseLineEndings(), 0);
  String trailing("x\r");
  EXPECT_EQ(trailing.NormaliseLineEndings(), 1);
  EXPECT_EQ(Text(trailing), "x\r\n");

  String ends("a");
  ends.EnsureTrailingLineEnd();
  EXPECT_EQ(Text(ends), "a\r\n");
  ends.EnsureTrailingLineEnd();
  EXPECT_EQ(Text(ends), "a\r\n");
  String empty;
  empty.EnsureTrailingLineEnd();
  EXPECT_EQ(Text(empty), "\r\n");
}

TEST(StringLines, RemovePauseLines) {
  // Of the nine lines, "pause", "  @PAUSE " and "@ pause" are dropped. The rest come back with CR
  // LF, including "end", which had none.
  String s("echo 1\npause\r\n  @PAUSE \r\n@ pause\n@echo pause\n@@pause\r\npause > nul\r\n\r\nend");
  s.RemovePauseLines();
  EXPECT_EQ(Text(s), "echo 1\r\n@echo pause\r\n@@pause\r\npause > nul\r\n\r\nend\r\n");
}

}  // namespace
}  // namespace qelu
