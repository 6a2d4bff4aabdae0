/*
 * Checks String's storage rules and editing methods: a shared empty text, 33 bytes of headroom on
 * allocation, shrink hysteresis and growth on append, and assignment from its own block. It also
 * covers adoption, splicing, trimming, stripping, comparison, hashing, fatal exits and reads
 * through ByteReader, plus a seeded random run of edits compared against std::string. Each table
 * row starts from a fresh String, so its check sees only one call. The death tests expect exit
 * code 1 together with the message text.
 */
#include "core/string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/byte_reader.h"

namespace qelu {
namespace {

std::string Text(const String& s) { return std::string(s.c_str(), s.Length()); }

// Both empty forms report capacity 0, yet each gives the same non-null empty text pointer, and
// comparing with nullptr counts as equal to "".
TEST(StringStorage, EmptyAndClearedStringsHandOutSharedEmptyText) {
  String empty;
  String cleared("abc");
  cleared.Clear();
  for (const String* s : {&empty, &cleared}) {
    EXPECT_EQ(s->Length(), 0);
    EXPECT_EQ(s->Capacity(), 0);
    ASSERT_NE(s->c_str(), nullptr);
    EXPECT_STREQ(s->c_str(), "");
    EXPECT_EQ(s->Compare(""), 0);
    EXPECT_EQ(s->Compare(nullptr), 0);
  }
  EXPECT_EQ(empty.c_str(), cleared.c_str());
}

TEST(StringStorage, GrowthKeepsHeadroomAndShrinkHysteresis) {
  String s;
  ASSERT_TRUE(s.SetLength(1000));
  // Capacity is the length plus 33 bytes of headroom: 1000 gives 1033 here, and 400 gives 433
  // below.
  EXPECT_EQ(s.Capacity(), 1033);
  const char* block = s.c_str();
  EXPECT_TRUE(s.SetLength(1000));  // same length: untouched
  EXPECT_EQ(s.c_str(), block);
  // Shrinking by 100 keeps the block but still writes the terminator at the new length.
  EXPECT_TRUE(s.SetLength(900));  // shrinking by 100 keeps the block
  EXPECT_EQ(s.Capacity(), 1033);
  EXPECT_EQ(s.c_str()[900], 0);
  EXPECT_TRUE(s.SetLength(400));  // 600 below the old length: reallocated
  EXPECT_EQ(s.Capacity(), 433);
  EXPECT_TRUE(s.SetLength(0));
  // Length 0 frees the block, returning to capacity 0.
  EXPECT_EQ(s.Capacity(), 0);

  // Appending grows the block by half at least: a text built line by line is copied a number of
  // times that grows with the logarithm of its length, not with the number of lines.
  String appended;
  int reallocations = 0;
  for (int i = 0; i < 100000; ++i) {
    int before = appended.Capacity();
    appended.Append('x');
    reallocations += appended.Capacity() != before;
  }
  // 100000 appends in 21 reallocations, with a capacity under 150033, agree with the block growing
  // by at least half each time.
  EXPECT_EQ(reallocations, 21);
  EXPECT_LT(appended.Capacity(), 150000 + 33);
}

TEST(StringStorage, EnsureLengthExtendAndRecompute) {
  String s("ab");
  // EnsureLength never shortens: asking for 1 leaves the length at 2.
  EXPECT_TRUE(s.EnsureLength(1));
  EXPECT_EQ(s.Length(), 2);
  EXPECT_TRUE(s.EnsureLength(10));
  EXPECT_EQ(s.Length(), 10);
  // Extending to 10 keeps a NUL terminator at index 10.
  EXPECT_EQ(s.c_str()[10], 0);
  strcpy(s.Buffer(), "xyz");
  // After writing through Buffer, RecomputeLength takes the length from the terminator: "xyz", 3.
  s.RecomputeLength();
  EXPECT_EQ(Text(s), "xyz");
  // Extend returns a pointer to the new bytes at the old end, and nullptr for a zero extension.
  char* end = s.Extend(2);
  ASSERT_NE(end, nullptr);
  memcpy(end, "12", 2);
  EXPECT_EQ(Text(s), "xyz12");
  EXPECT_EQ(s.Extend(0), nullptr);
}

TEST(StringAssign, OwnBytesAndBounds) {
  String s("hello world");
  // The source points into the block being replaced, yet its bytes arrive intact. The new capacity
  // is 5 + 33.
  s.Assign(s.c_str() + 3, 5);  // "lo wo" from our own block
  EXPECT_EQ(Text(s), "lo wo");
  EXPECT_EQ(s.Capacity(), 5 + 33);
  const char* block = s.c_str();
  s.Assign(s.c_str(), s.Length());
  // Assigning the string's own text at its own length keeps the block.
  EXPECT_EQ(s.c_str(), block);
  // kToEnd as the length takes the source up to its NUL.
  s.Assign(s.c_str() + 1, kToEnd);
  EXPECT_EQ(Text(s), "o wo");
  s.Assign("abc", 0);
  // A zero length frees the block.
  EXPECT_EQ(s.Capacity(), 0);
  s.Assign(nullptr, 3);
  EXPECT_TRUE(s.IsEmpty());

  // AssignBounded stops at the first NUL or at the bound, whichever comes first.
  s.AssignBounded("abc\0def", 7);
  EXPECT_EQ(Text(s), "abc");
  s.AssignBounded("abcdef", 4);
  EXPECT_EQ(Text(s), "abcd");

  String binary("a\0b", 3);
  EXPECT_EQ(binary.Length(), 3);
  String copy(binary);
  // Equality compares all three bytes, NUL included.
  EXPECT_TRUE(copy == binary);
  EXPECT_FALSE(copy == String("a"));
}

TEST(StringAssign, AdoptShrinksAndTakesOwnership) {
  char* block = static_cast<char*>(malloc(100));
  memcpy(block, "abcdef", 6);
  String s;
  s.Adopt(block, 4);
  EXPECT_EQ(Text(s), "abcd");
  // The adopted block is shrunk to the length plus one for the terminator, 5 here, with no
  // headroom. A zero-length adoption leaves the string empty.
  EXPECT_EQ(s.Capacity(), 5);
  s.Adopt(static_cast<char*>(malloc(10)), 0);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(StringSplice, Rules) {
  struct Row {
    const char* Text;
    int Pos, Count;
    const char* Source;
    int Length;
    // Ok is Splice's return value. It is false for invalid positions or lengths and for a call
    // that would change nothing, and in every false row the text stays as it was.
    bool Ok;
    const char* Result;
  } rows[] = {
      {"abcdef", 2, 2, "XYZ", 3, true, "abXYZef"},  // growing with a tail
      {"abcdef", 1, 4, "X", 1, true, "aXf"},        // shrinking with a tail
      {"abcdef", 3, 99, "X", 1, true, "abcX"},      // count clipped: nothing follows
      {"abc", 3, 0, "de", 2, true, "abcde"},        // insert at the end
      {"abc", 1, 0, "", 0, false, "abc"},           // insert nothing: no change
      {"abc", 1, 1, "X", -1, false, "abc"},         // negative length
      {"abc", 4, 0, "X", 1, false, "abc"},          // position past the end
      {"abc", -1, 0, "X", 1, false, "abc"},
      {"abc", 0, 3, nullptr, 0, true, ""},  // removing everything frees
      {"abc", 1, 1, "XY", kToEnd, true, "aXYc"},
  };
  for (const Row& c : rows) {
    String s(c.Text);
    EXPECT_EQ(s.Splice(c.Pos, c.Count, c.Source, c.Length), c.Ok) << c.Text << " " << c.Pos;
    EXPECT_EQ(Text(s), c.Result) << c.Text << " " << c.Pos;
  }
  String fill("abc");
  // Replaces one character with three copies of '-'.
  EXPECT_TRUE(fill.SpliceFill(1, 1, '-', 3));
  EXPECT_EQ(Text(fill), "a---c");
}

TEST(StringSplice, SourceInsideOwnBlockSurvivesMovesAndReallocation) {
  String s("abcdef");
  // The inserted bytes come from the block being rewritten, and shifting the tail does not corrupt
  // them.
  s.Splice(0, 0, s.c_str() + 2, 3);  // insert "cde" at the front: the tail moves over it
  EXPECT_EQ(Text(s), "cdeabcdef");
  String big(std::string(200, 'x').c_str());
  // Appending itself doubles the text to 400 bytes across a reallocation of the very block the
  // source lives in.
  big.Append(big);  // appending itself reallocates
  EXPECT_EQ(big.Length(), 400);
  EXPECT_EQ(Text(big), std::string(400, 'x'));
}

TEST(StringEdit, DropsPopsAndQuotes) {
  String s("abcdef");
  // The Drop methods return how many characters were removed, clipped to the length: DropLast(10)
  // on "cde" reports 3.
  EXPECT_EQ(s.DropFirst(2), 2);
  EXPECT_EQ(s.DropLast(1), 1);
  EXPECT_EQ(Text(s), "cde");
  EXPECT_EQ(s.DropFirst(0), 0);
  EXPECT_EQ(s.DropLast(10), 3);
  EXPECT_TRUE(s.IsEmpty());
  s = "xabcx";
  // DropBothEnds(1) removes one character from each end and reports 2.
  EXPECT_EQ(s.DropBothEnds(1), 2);
  EXPECT_EQ(Text(s), "abc");
  EXPECT_FALSE(s.DropFirstIf('b'));
  EXPECT_TRUE(s.DropFirstIf('a'));
  EXPECT_TRUE(s.DropLastIf('c'));
  EXPECT_TRUE(s.DropFirstIfIn("xyb"));
  EXPECT_TRUE(s.IsEmpty());
  // PopFirst on an empty string returns 0.
  EXPECT_EQ(s.PopFirst(), 0);
  s = "\\dir";
  // EnsureFirst reports true only when it had to add the character.
  EXPECT_FALSE(s.EnsureFirst('\\'));
  s = "dir";
  EXPECT_TRUE(s.EnsureFirst('\\'));
  EXPECT_EQ(Text(s), "\\dir");
  EXPECT_EQ(s.PopFirst(), '\\');
  s.Quote();
  EXPECT_EQ(Text(s), "\"dir\"");
  EXPECT_TRUE(s.Unquote());
  EXPECT_EQ(Text(s), "dir");
  s = "\"";
  // A lone quote is not a quoted text, so Unquote fails.
  EXPECT_FALSE(s.Unquote());
  s = "  \" a b \" \r\n";
  // Trims the blanks and the line ending, unquotes, then trims the blanks that were inside the
  // quotes.
  s.TrimUnquoteTrim();
  EXPECT_EQ(Text(s), "a b");
  s = "abc";
  EXPECT_TRUE(s.Insert(1, "XY"));
  EXPECT_TRUE(s.Truncate(3));
  EXPECT_EQ(Text(s), "aXY");
  // Truncating to the current length reports no change.
  EXPECT_FALSE(s.Truncate(3));
}

TEST(StringEdit, RemoveReplaceCharsAndCase) {
  String s("a,b,,c,d");
  EXPECT_EQ(s.RemoveChar(',', 2, 3), 2);  // examines ",,c" only
  EXPECT_EQ(Text(s), "a,bc,d");
  EXPECT_EQ(s.RemoveChar(','), 2);
  EXPECT_EQ(Text(s), "abcd");
  s = "xAxaXa";
  // The second argument caps removals: 1 removes only the leading "xA" (case ignored), and kToEnd
  // removes the two that remain.
  EXPECT_EQ(s.RemoveSubstring("xa", 1, Case::kIgnore), 1);
  EXPECT_EQ(Text(s), "xaXa");
  EXPECT_EQ(s.RemoveSubstring("xa", kToEnd, Case::kIgnore), 2);
  EXPECT_TRUE(s.IsEmpty());
  s = "aAbB";
  EXPECT_EQ(s.ReplaceChar('a', '-'), 1);
  // With Case::kIgnore, both 'b' and 'B' are replaced, so the count is 2.
  EXPECT_EQ(s.ReplaceChar('b', '+', Case::kIgnore), 2);
  EXPECT_EQ(Text(s), "-A++");
  s = "abc\xe4z9_";
  s.Uppercase();
  // Uppercase changes only a to z here; the high byte, the digit and the underscore stay.
  EXPECT_EQ(Text(s), "ABC\xe4Z9_");
  // Fill(0, 2, '*', 1) replaces two characters with one star.
  EXPECT_TRUE(s.Fill(0, 2, '*', 1));
  EXPECT_EQ(Text(s), "*C\xe4Z9_");
}

TEST(StringTrim, WhitespaceIsExactlyFourCharacters) {
  // Only space, tab, CR and LF are trimmed; the vertical tabs stay, as does the inner blank.
  String s(" \t\r\n\va b\v \n");
  s.Trim();
  EXPECT_EQ(Text(s), "\va b\v");
  s = "  x  ";
  s.TrimLeft();
  EXPECT_EQ(Text(s), "x  ");
  s.TrimRight();
  EXPECT_EQ(Text(s), "x");
  s = "path\\\\\\";
  // The number of removed backslashes is returned.
  EXPECT_EQ(s.TrimRightChar('\\'), 3);
  s = "-+x+-";
  EXPECT_EQ(s.TrimLeftSet("+-"), 2);
  EXPECT_EQ(s.TrimRightSet("+-"), 2);
  EXPECT_EQ(Text(s), "x");
}

TEST(StringTrim, StripFlags) {
  struct Row {
    const char* Text;
    const char* Set;
    unsigned Flags;
    // Start is where stripping begins (kToEnd in backward rows). kStripInvert removes characters
    // outside the set, kStripUntilKept stops at the first kept character, and backward from 2
    // removes the two ones before index 2.
    int Start;
    int Removed;
    const char* Result;
  } rows[] = {
      {"a1b2c3", "123", 0, 0, 3, "abc"},
      {"a1b2c3", "123", 0, 3, 2, "a1bc"},
      {"aAbB", "ab", kStripIgnoreCase, 0, 4, ""},
      {"aAbB", "ab", 0, 0, 2, "AB"},
      {"1\"1\"1", "1", kStripSkipQuotes, 0, 2, "\"1\""},
      {"a1b2", "12", kStripInvert, 0, 2, "12"},
      {"a1b2", "12", kStripFirstOnly, 0, 1, "ab2"},
      {"11a11", "1", kStripUntilKept, 0, 2, "a11"},
      {"11a11", "1", kStripBackward | kStripUntilKept, kToEnd, 2, "11a"},
      {"11a11", "1", kStripBackward, 2, 2, "a11"},
      {"1\"1\"1", "1", kStripBackward | kStripSkipQuotes, kToEnd, 2, "\"1\""},
      {"", "1", 0, 0, 0, ""},
  };
  for (const Row& c : rows) {
    String s(c.Text);
    EXPECT_EQ(s.Strip(c.Set, c.Flags, c.Start), c.Removed) << c.Text << " " << c.Flags;
    EXPECT_EQ(Text(s), c.Result) << c.Text << " " << c.Flags;
  }
}

TEST(StringCompare, TerminatorRuleAndLimits) {
  struct Row {
    const char* A;
    const char* B;
    int Result;
  } rows[] = {
      {"abc", "abcd", -1}, {"abcd", "abc", 1}, {"", "", 0},    {"x", "", 1},
      {"", "x", -1},       {"abc", "abc", 0},  {"B", "a", -1},
  };
  for (const Row& c : rows) {
    EXPECT_EQ(String(c.A).Compare(c.B), c.Result) << c.A << " " << c.B;
  }
  String s("Hello");
  EXPECT_EQ(s.Compare("HELLO", Case::kIgnore), 0);
  EXPECT_GT(s.Compare("HELLO", Case::kExact), 0);
  // The third argument limits how many characters are compared: 3 compares "Hel". A limit of 0
  // yields -1, as the row below shows.
  EXPECT_EQ(s.Compare("Help", Case::kExact, 3), 0);
  EXPECT_NE(s.Compare("Help", Case::kExact, 4), 0);
  EXPECT_EQ(s.Compare("Hello", Case::kExact, 0), -1);
  // Ignoring case, "Hello" is a prefix of "hello world", so it compares lower.
  EXPECT_EQ(s.Compare(String("hello world"), Case::kIgnore), -1);
  EXPECT_TRUE(String("a") != String("b"));
  EXPECT_TRUE(String("a") == "a");
}

TEST(StringCompare, PrefixesSuffixesAndTests) {
  String s("Program Files");
  EXPECT_TRUE(s.StartsWith("Prog"));
  EXPECT_FALSE(s.StartsWith("prog"));
  // Only the first 3 characters of "Proxy" are compared.
  EXPECT_TRUE(s.StartsWith("Proxy", 3));
  // An empty prefix never counts as a match.
  EXPECT_FALSE(s.StartsWith(""));
  EXPECT_FALSE(String("ab").StartsWith("abc"));
  EXPECT_TRUE(s.RemovePrefix("PROGRAM "));
  EXPECT_FALSE(s.RemoveSuffix("FILES"));
  EXPECT_TRUE(s.RemoveSuffixIgnoreCase("ILES"));
  EXPECT_TRUE(s.RemoveSuffix("F"));
  EXPECT_TRUE(s.IsEmpty());
  // FirstIs(0) holds on an empty string.
  EXPECT_TRUE(s.FirstIs(0));
  EXPECT_FALSE(s.LastIs('a'));
  EXPECT_FALSE(s.EndsWithLineBreak());
  EXPECT_TRUE(String("a\n").EndsWithLineBreak());
  // ConsistsOf is true for empty text.
  EXPECT_TRUE(String("").ConsistsOf("01"));
  EXPECT_TRUE(String("0110").ConsistsOf("01"));
  EXPECT_FALSE(String("012").ConsistsOf("01"));
  EXPECT_TRUE(String(" \t\r\n").IsBlank());
  EXPECT_FALSE(String(" x ").IsBlank());
  EXPECT_TRUE(String("a\tb").ContainsWhitespace());
  // A vertical tab is not whitespace here, matching the trim rule above.
  EXPECT_FALSE(String("a\vb").ContainsWhitespace());
}

TEST(StringCompare, ToBool) {
  // Blanks, empty text, "0" and the listed forms of no and false read as false, while "nope" shows
  // that a leading 'n' alone is not enough.
  for (const char* no : {"No", " false ", "0", "", "N", "f", "  "}) {
    EXPECT_FALSE(String(no).ToBool()) << no;
  }
  for (const char* yes : {"yes", "2", "nope", "1", "true"}) {
    EXPECT_TRUE(String(yes).ToBool()) << yes;
  }
}

TEST(StringCompare, HashIsTheArchiveChecksum) {
  EXPECT_EQ(String().Hash(), 0x79E2BC9Du);
  EXPECT_EQ(String("\xff").Hash(), 0x79E2BC9Du);
  // 0x79E2BDC6 is the empty-string value plus 0x61 + 0x62 + 0x63 plus the length 3, matching the
  // rule in the next comment.
  EXPECT_EQ(String("abc").Hash(), 0x79E2BDC6u);
  // One full word plus a tail: 0x64636261 + 'e' + length 5.
  EXPECT_EQ(String("abcde").Hash(), 0x79E2BC9Du + 0x64636261u + 0x65u + 5u);
}

TEST(StringDeath, BlockOfOneGibibyteIsStringOverflow) {
  EXPECT_EXIT(
      {
        String s;
        s.SetLength(0x40000000 - 33);
      },
      testing::ExitedWithCode(1), "String overflow \\(1073741824\\)");
}

TEST(StringDeath, CheckedAccessOutsideIsInternalError) {
  String s("abc");
  EXPECT_EQ(s[2], 'c');
  // Index 3 equals the length and is out of range, as is -1; both end the process with the
  // internal error text.
  EXPECT_EXIT(s[3], testing::ExitedWithCode(1),
              "Internal Fatal Error\r\nModule: string.cpp\r\nLine: [0-9]+");
  EXPECT_EXIT(s[-1], testing::ExitedWithCode(1), "Internal Fatal Error");
}

TEST(StringStorage, SetLengthWithoutMemoryHandlerReportsImpossibleSizes) {
  String s("keep");
  // Without the memory handler, an impossible size returns false and keeps the text. SetLength
  // inside a WithoutMemoryHandler scope behaves the same way.
  EXPECT_FALSE(s.SetLengthWithoutMemoryHandler(0x7FFFFFF0));
  EXPECT_EQ(Text(s), "keep");
  EXPECT_TRUE(s.SetLengthWithoutMemoryHandler(2));
  EXPECT_EQ(Text(s), "ke");
  WithoutMemoryHandler scope;  // ordinary growth inside the scope reports failure too
  EXPECT_FALSE(s.SetLength(0x7FFFFFF0));
  EXPECT_EQ(Text(s), "ke");
}

// Reads from a fixed byte sequence.
class MemoryReader : public ByteReader {
 public:
  explicit MemoryReader(std::string bytes) : bytes_(std::move(bytes)) {}
  bool Read(void* dst, int n) override {
    // A negative read or one longer than the remaining bytes fails without consuming anything.
    // Comparing against size minus pos cannot underflow, because pos never passes size.
    if (n < 0 || static_cast<size_t>(n) > bytes_.size() - pos_) return false;
    memcpy(dst, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }

 private:
  std::string bytes_;
  size_t pos_ = 0;
};

std::string Prefixed(uint32_t length, const std::string& bytes) {
  std::string out(4, '\0');
  // Writes a 4-byte little-endian length, lowest byte first, ahead of the bytes.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(length >> (8 * i));
  return out + bytes;
}

TEST(StringRead, LengthPrefixed) {
  struct Row {
    std::string Bytes;
    bool Ok;
    std::string Result;
  } rows[] = {
      {Prefixed(3, "abcd"), true, "abc"},
      {Prefixed(0, "abc"), true, ""},
      {Prefixed(0xFFFFFFFF, "abc"), false, ""},  // negative
      {Prefixed(10, "abc"), false, ""},          // stream ends early
      {Prefixed(0x7FFFFFF0, "abc"), false, ""},  // impossible size: survived, not fatal
      {std::string("\x01\x00", 2), false, ""},
      {Prefixed(2, std::string("\0\0", 2)), true, std::string("\0\0", 2)},
  };
  for (const Row& c : rows) {
    MemoryReader reader(c.Bytes);
    String s("old");
    // On any failure the old text is gone and the string is empty. On success exactly the prefixed
    // count is read, so "abcd" with length 3 gives "abc". 0xFFFFFFFF reads as a negative length,
    // and the two-byte row holds an incomplete prefix.
    EXPECT_EQ(s.ReadLengthPrefixed(reader), c.Ok) << c.Bytes.size();
    EXPECT_EQ(Text(s), c.Result);
  }
}

TEST(StringRead, NulTerminated) {
  MemoryReader reader(std::string("ab\0cd", 5));
  String s;
  EXPECT_TRUE(s.ReadNulTerminated(reader));
  EXPECT_EQ(Text(s), "ab");
  // At the end of the stream without a NUL, the call fails, but the bytes read so far, "cd", stay
  // in s.
  EXPECT_FALSE(s.ReadNulTerminated(reader));
  EXPECT_EQ(Text(s), "cd");
}

}  // namespace
}  // namespace qelu

namespace qelu {
namespace {

// Plain replace-all as the standard library would do it, for comparison.
std::string ReplaceAll(std::string text, const std::string& find, const std::string& with) {
  // Continuing after the inserted text keeps the replacement from being searched again, the same
  // rule String::Replace follows ("aaa" with "aa" by "a" gives "aa").
  for (size_t pos = 0; (pos = text.find(find, pos)) != std::string::npos; pos += with.size()) {
    text.replace(pos, find.size(), with);
  }
  return text;
}

// Compares every step against a std::string model; the fixed seed makes the run repeatable.
TEST(StringSplice, RandomEditsAgreeWithStdString) {
  uint32_t state = 12345;
  auto next = [&state](int below) {
    // A linear congruential step; the result uses the upper 16 bits, reduced modulo below.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(below));
  };
  auto random_text = [&](int max_length) {
    std::string text(next(max_length + 1), ' ');
    // Texts are drawn from 'a', 'b', the quote, CR and LF, so searches and splices meet quotes and
    // line breaks.
    for (char& c : text) c = "ab\"\r\n"[next(5)];
    return text;
  };
  String s;
  std::string model;
  for (int step = 0; step < 3000; ++step) {
    switch (next(4)) {
      case 0: {  // splice, sometimes from our own bytes
        int pos = next(static_cast<int>(model.size()) + 1);
        int count = next(8);
        std::string source = random_text(300);
        bool own = !model.empty() && next(3) == 0;
        if (own) {
          int from = next(static_cast<int>(model.size()));
          // Takes a substring of the current text, possibly empty.
          source = model.substr(from, next(static_cast<int>(model.size()) - from + 1));
        }
        // Splice clips count to the tail and returns true only when it removes or inserts
        // something, so the expectation follows the same rule.
        int clipped = std::min(count, static_cast<int>(model.size()) - pos);
        bool expected = clipped > 0 || !source.empty();
        // The pointer goes into s's own block at the first place those bytes occur, which holds
        // the same bytes as source.
        const char* p = own ? s.c_str() + (source.empty() ? 0 : model.find(source)) : source.data();
        EXPECT_EQ(s.Splice(pos, count, p, static_cast<int>(source.size())), expected);
        if (expected) model.replace(pos, clipped, source);
        break;
      }
      case 1: {
        std::string find = random_text(3), with = random_text(4);
        // Keeps the text under 2000 bytes before a replace.
        if (find.empty() || model.size() > 2000) break;  // "a" by "aaaa" grows fast
        s.Replace(find.c_str(), with.c_str());
        model = ReplaceAll(model, find, with);
        break;
      }
      case 2:
        // DropFirst returns how many characters it removed, and the model erases the same count.
        model.erase(0, s.DropFirst(next(5)));
        break;
      default:
        model.erase(model.size() - s.DropLast(next(700)));
        break;
    }
    ASSERT_EQ(Text(s), model) << "step " << step;
    // Length stays below capacity, leaving room for the terminator; only an empty string may have
    // capacity 0.
    ASSERT_LT(s.Length(), s.Capacity() + (s.Capacity() == 0));
  }
}

}  // namespace
}  // namespace qelu
