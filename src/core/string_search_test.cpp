/*
 * Table-driven checks of String's search and replace methods. Each row builds a fresh String from
 * its text, calls Find or Replace with the row's arguments, and compares the returned index or
 * count; for Replace it also compares the resulting text. Failure messages print the text, the
 * pattern and the flags, so a failing row can be found in its table. The later tests check how
 * replacement treats storage: equal-length edits keep the block, find and replacement texts may be
 * taken from the string's own block, and a thousand growing replacements happen in one call.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/string.h"

namespace qelu {
namespace {

// Builds the std::string from the stored length rather than from the NUL terminator, so
// comparisons see every stored byte.
std::string Text(const String& s) { return std::string(s.c_str(), s.Length()); }

TEST(StringFind, GeneralSearchFlags) {
  struct Row {
    const char* Text;
    const char* Pattern;
    // Start is passed straight to Find. The rows show a negative start acting as 0 ("hello", "l",
    // -5 finds 2), and kToEnd used as the starting point for backward searches.
    int Start;
    unsigned Flags;
    // Result is the match index, or -1 when there is none. With kFindReturnEnd it is the index
    // after the match, so "ll" in "hello" gives 2 + 2 = 4.
    int Result;
  } rows[] = {
      {"hello", "ll", 0, 0, 2},
      {"hello", "LL", 0, 0, -1},
      {"hello", "LL", 0, kFindIgnoreCase, 2},
      {"hello", "l", 3, 0, 3},
      {"hello", "l", -5, 0, 2},
      {"hello", "", 0, 0, -1},
      {"", "a", 0, 0, -1},
      {"hello", "hello!", 0, 0, -1},
      // whole word: text boundaries count as non-word characters
      {"subway", "sub", 0, kFindWholeWord, -1},
      {"a_sub", "sub", 0, kFindWholeWord, -1},
      {"a sub.", "sub", 0, kFindWholeWord, 2},
      {"sub", "sub", 0, kFindWholeWord, 0},
      {"x sub", "sub", 0, kFindWholeWord, 2},
      {"sub2 sub", "sub", 0, kFindWholeWord, 5},
      {"\xe9sub", "sub", 0, kFindWholeWord, 1},
      {"\xe9sub", "sub", 0, kFindWholeWord | kFindHighBytesInWords, -1},
      // wildcards
      {"file.txt", "f??e", 0, kFindWildcards, 0},
      {"file.txt", "F??E", 0, kFindWildcards | kFindIgnoreCase, 0},
      {"file.txt", "f??e", 0, 0, -1},
      // quoted spans are skipped
      {"\"x\" x", "x", 0, kFindSkipQuotes, 4},
      {"\"x\"", "x", 0, kFindSkipQuotes, -1},
      {"\"x", "x", 0, kFindSkipQuotes, -1},
      {"\"x\" x", "x", 0, 0, 1},
      // backward: from start - 1, clipped to length - pattern length
      {"abcabc", "abc", kToEnd, kFindBackward, 3},
      {"abcabc", "abc", 3, kFindBackward, 0},
      {"abcabc", "abc", 0, kFindBackward, -1},
      {"x \"x\"", "x", kToEnd, kFindBackward | kFindSkipQuotes, 0},
      // position after the match
      {"hello", "ll", 0, kFindReturnEnd, 4},
      {"a;b,c", ",;", 0, kFindCharacterSet | kFindReturnEnd, 2},
      // character sets
      {"a;b,c", ",;", 0, kFindCharacterSet, 1},
      {"a;b,c", ",;", 2, kFindCharacterSet, 3},
      {"xYz", "y", 0, kFindCharacterSet | kFindIgnoreCase, 1},
      {"a;b,c", ",;", kToEnd, kFindCharacterSet | kFindBackward, 3},
  };
  for (const Row& c : rows) {
    EXPECT_EQ(String(c.Text).Find(c.Pattern, c.Start, c.Flags), c.Result)
        << '\'' << c.Text << "' '" << c.Pattern << "' " << std::hex << c.Flags;
  }
}

// Star runs never span a CR or LF. Whole-word checks apply to the outer ends of the full match, so
// "abc defx" fails because of the 'x' after "def".
TEST(StringFind, StarPatterns) {
  struct Row {
    const char* Text;
    const char* Pattern;
    unsigned Flags;
    int Result;
  } rows[] = {
      {"xx abc def", "abc*def", 0, 3},
      {"abc\r\ndef", "abc*def", 0, -1},  // no line break between pieces
      {"abc\r\nabc def", "abc*def", 0, 5},
      {"a b a c", "a*c", 0, 0},
      {"a*b", "a***b", 0, 0},  // "a*" (literal star) then "b"
      {"aXb", "a***b", 0, -1},
      {"a**b", "a***b", 0, 0},
      {"a*b", "a**b", 0, 0},  // "**" is a literal star
      {"aXb", "a**b", 0, -1},
      {"ABC def", "abc*DEF", kFindIgnoreCase, 0},
      {"one two three", "t*o", 0, 4},
      {"xabc def", "abc*def", kFindWholeWord, -1},
      {"xabc def abc def", "abc*def", kFindWholeWord, 9},
      {"abc defx", "abc*def", kFindWholeWord, -1},
      {"ab cd ef", "ab*cd*ef", 0, 0},
      {"ab cd\nef", "ab*cd*ef", 0, -1},
      {"\"ab\" ab cd", "ab*cd", kFindSkipQuotes, 5},
      {"abc def", "abc*def", kFindReturnEnd, 7},
      // backtracking: the first 'b' after 'a' does not lead to 'c' on the line
      {"a b\n b c", "a*b*c", 0, -1},
      {"a b b c", "a*b*c", 0, 0},
  };
  for (const Row& c : rows) {
    // kFindStarPattern is added to every row's flags, so the Flags column lists only the extra
    // flags, and each search starts at 0.
    EXPECT_EQ(String(c.Text).Find(c.Pattern, 0, c.Flags | kFindStarPattern), c.Result)
        << '\'' << c.Text << "' '" << c.Pattern << "'";
  }
}

TEST(StringFind, CharactersAndSets) {
  // Indexes are a0 "1 b2 ,3 "4 c5 ,6 B7. The quoted span therefore covers 1 to 4, and both the
  // comma at 3 and the 'b' at 2 lie inside it.
  String s("a\"b,\"c,B");
  EXPECT_EQ(s.FindChar(','), 3);
  // Skipping quotes passes over the comma at 3, leaving the one at 6.
  EXPECT_EQ(s.FindChar(',', 0, kFindSkipQuotes), 6);
  EXPECT_EQ(s.FindChar('b', 0, kFindIgnoreCase | kFindSkipQuotes), 7);
  EXPECT_EQ(s.FindChar('x'), -1);
  EXPECT_EQ(s.FindCharBackward(','), 6);
  // The backward search starts before index 5, so the comma at 6 is out of reach and the one at 3
  // is found.
  EXPECT_EQ(s.FindCharBackward(',', 5), 3);
  EXPECT_EQ(s.FindCharBackward('b', kToEnd, kFindIgnoreCase), 7);
  // Going backward from 6, the only 'b' is at 2, inside the quotes, so nothing is found.
  EXPECT_EQ(s.FindCharBackward('b', 6, kFindSkipQuotes), -1);
  // The 'x' at 2 sits in the trailing quoted span and is skipped, so the search reaches index 0.
  EXPECT_EQ(String("x\"x\"").FindCharBackward('x', kToEnd, kFindSkipQuotes), 0);
  EXPECT_EQ(String("").FindCharBackward('x'), -1);
  EXPECT_EQ(s.FindFirstOf(",\""), 1);
  // Index 3 is the first character outside the set.
  EXPECT_EQ(s.FindFirstNotOf("a\"b"), 3);
  // The result is the position of the sign or point that opens the number: the '-' at 4 here and
  // the '.' at 1 below.
  EXPECT_EQ(String("ver -1.5").FindNumberStart(), 4);
  EXPECT_EQ(String("v.5").FindNumberStart(), 1);
  EXPECT_EQ(String("none").FindNumberStart(), -1);
}

TEST(StringReplace, Rules) {
  struct Row {
    const char* Text;
    const char* Find;
    const char* Replacement;
    unsigned Flags;
    // Skip is how many occurrences are passed over before replacing, and Max caps how many are
    // replaced. In "aXaXa" with Skip 1 and Max 1, only the middle 'a' changes.
    int Start, Max, Skip;
    // Result is the replacement count. With kReplaceFirstOnly it is instead the position of the
    // replaced occurrence, or -1 when nothing was replaced, as the first-only rows show.
    int Result;
    const char* After;
  } rows[] = {
      {"%WinDir%\\a;%WINDIR%", "%windir%", "C:\\W", kFindIgnoreCase, 0, kToEnd, 0, 2,
       "C:\\W\\a;C:\\W"},
      {"%WinDir%", "%windir%", "C:\\W", 0, 0, kToEnd, 0, 0, "%WinDir%"},
      {"aaa", "a", "bb", 0, 0, kToEnd, 0, 3, "bbbbbb"},
      {"aaa", "a", "bb", 0, 0, 2, 0, 2, "bbbba"},
      {"aaa", "a", "b", 0, 0, kToEnd, 0, 3, "bbb"},
      {"abcabc", "abc", "x", 0, 0, kToEnd, 0, 2, "xx"},
      {"abcabc", "abc", "", 0, 0, kToEnd, 0, 2, ""},
      {"aXaXa", "a", "yy", 0, 0, kToEnd, 1, 3, "aXyyXyy"},                 // first skipped
      {"aXaXa", "a", "yy", 0, 0, 1, 1, 2, "aXyyXa"},                       // skip 1, then 1
      {"aXaXa", "a", "b", 0, 1, kToEnd, 0, 2, "aXbXb"},                    // start position
      {"aXaXa", "a", "bb", kReplaceFirstOnly, 0, kToEnd, 1, 2, "aXbbXa"},  // position
      {"xyz", "a", "bb", kReplaceFirstOnly, 0, kToEnd, 0, -1, "xyz"},
      {"aaa", "aa", "a", 0, 0, kToEnd, 0, 1, "aa"},  // continues after the occurrence
      {"abc", "b", "bb", 0, 0, 0, 0, 0, "abc"},      // maximum 0
      {"abc", "", "x", kReplaceFirstOnly, 0, kToEnd, 0, -1, "abc"},
      {"sub subway sub", "sub", "X", kFindWholeWord, 0, kToEnd, 0, 2, "X subway X"},
      {"\"a\" a", "a", "b", kFindSkipQuotes, 0, kToEnd, 0, 1, "\"a\" b"},
      {"abc", "b", "X", kFindBackward | kFindReturnEnd, 0, kToEnd, 0, 1, "aXc"},
      // wildcards carry the matched characters into the replacement
      {"file1.txt file2.txt", "file?.txt", "doc?.bak", kFindWildcards, 0, kToEnd, 0, 2,
       "doc1.bak doc2.bak"},
      {"ab", "??", "?-?-?", kFindWildcards, 0, kToEnd, 0, 1, "a-b-?"},
      // star patterns: the replacement's pieces joined by what each star matched
      {"set a=1;set b=2;", "set*=*;", "let* :=*!", kFindStarPattern, 0, kToEnd, 0, 2,
       "let a :=1!let b :=2!"},
      {"<b>bold</b> <b>x</b>", "<b>*</b>", "[*]", kFindStarPattern, 0, kToEnd, 0, 2, "[bold] [x]"},
      {"f(a, b) f(c, d)", "f(*, *)", "g(*)", kFindStarPattern, 0, kToEnd, 0, 2, "g(a) g(c)"},
      {"f(a, bb) f(cc, d)", "f(*, *)", "g(*)", kFindStarPattern, 0, kToEnd, 0, 2, "g(a) g(cc)"},
      {"f(a, b) f(a, bbbbb)", "f(*, *)", "gggggg(*)", kFindStarPattern, 0, kToEnd, 0, 2,
       "gggggg(a) gggggg(a)"},  // one grows, one shrinks
      {"<a>", "<*>", "*-*", kFindStarPattern, 0, kToEnd, 0, 1, "a-*"},
  };
  for (const Row& c : rows) {
    String s(c.Text);
    // Each row starts from a fresh String, so the text check sees only this call's changes.
    EXPECT_EQ(s.Replace(c.Find, c.Replacement, c.Flags, c.Start, c.Max, c.Skip), c.Result)
        << c.Text << " / " << c.Find;
    EXPECT_EQ(Text(s), c.After) << c.Text << " / " << c.Find;
  }
}

TEST(StringReplace, NullReplacementRemoves) {
  String s("a-b-c");
  // A null replacement deletes each match; the return is still the count, here the two dashes.
  EXPECT_EQ(s.Replace("-", nullptr), 2);
  EXPECT_EQ(Text(s), "abc");
}

TEST(StringReplace, EqualLengthsWorkInPlace) {
  String s("a-b-c");
  const char* block = s.c_str();
  EXPECT_EQ(s.Replace("-", "+"), 2);
  // The block pointer is unchanged: when find and replacement have equal length, the bytes are
  // overwritten where they stand without reallocating.
  EXPECT_EQ(s.c_str(), block);
  EXPECT_EQ(Text(s), "a+b+c");
}

TEST(StringReplace, TextsInsideOwnBlock) {
  String s("abcabc");
  // The find text ("a", one byte at the block's start) and the replacement ("bc", the two bytes
  // after it) both point into s's own block, which the call rewrites and grows. The result shows
  // both were read as they were before the edit: each 'a' became "bc".
  EXPECT_EQ(s.ReplaceBytes(s.c_str(), 1, s.c_str() + 1, 2, 0, 0, kToEnd, 0), 2);
  EXPECT_EQ(Text(s), "bcbcbcbc");
}

TEST(StringReplace, ManyGrowingReplacementsInOnePass) {
  std::string text(1000, 'a');
  String s(text.c_str());
  // Each of the 1000 matches grows the text by two bytes, giving 3000 bytes from one call. The
  // loop below builds the expected text independently.
  EXPECT_EQ(s.Replace("a", "<a>"), 1000);
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "<a>";
  EXPECT_EQ(Text(s), expected);
}

}  // namespace
}  // namespace qelu
