/*
 * Checks the text side of deletion list entries through tables. It covers how specification lines
 * become absolute, possibly recursive patterns; how each Condition, with its value text and a
 * file's time and size, yields a verdict; and which attribute sets a recursive walk enters.
 * Patterns flattens the parsed result into one string, so each row compares a single expected
 * text, and each failing row names itself through its What field.
 */
#include "actions/deletion_spec.h"

#include <gtest/gtest.h>

#include <string>

namespace qelu {
namespace {

// "pattern" for a pattern, "pattern /s" for a recursive one, joined by " | ".
std::string Patterns(const char* text, const char* default_directory = "C:\\Prog") {
  std::string out;
  // Unless a case passes its own directory, patterns resolve against C:\Prog, which is why bare
  // names in the tables come out under it.
  for (const DeletionPattern& p : ParseFileSpecification(text, default_directory)) {
    if (!out.empty()) out += " | ";
    out += p.Pattern.c_str();
    // The marker is always written in lower case, whatever case the input used, so the "/S" rows
    // show which suffix was taken as recursive.
    if (p.Recursive) out += " /s";
  }
  return out;
}

// The first file pattern of a line sets the directory for the rest. "D:\old\*.dll;*.ocx" gives
// D:\old as the line directory, so *.ocx becomes D:\old\*.ocx. A relative first pattern,
// "sub\*.tmp", is resolved only against C:\Prog and yields C:\Prog\sub\*.tmp, with sub appearing
// once.
TEST(ParseFileSpecification, Table) {
  // Line ends of every form (\r\n, \r, \n, \n\r) split lines, and a line without its own directory
  // falls back to the default. So in the line-end row, b and d land under C:\Prog while a, c and e
  // keep their drive folders.
  const struct {
    const char* What;
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"bare pattern in InstallDir", "*.tmp", "C:\\Prog\\*.tmp"},
      {"full path", "D:\\old\\a.dll", "D:\\old\\a.dll"},
      {"bare second pattern takes the line's directory", "D:\\old\\*.dll;*.ocx",
       "D:\\old\\*.dll | D:\\old\\*.ocx"},
      {"second full path keeps its own directory", "D:\\a\\x.txt; E:\\b\\y.txt",
       "D:\\a\\x.txt | E:\\b\\y.txt"},
      {"relative first pattern is under InstallDir, once", "sub\\*.tmp", "C:\\Prog\\sub\\*.tmp"},
      {"relative line directory for the bare second pattern", "sub\\a.txt;b.txt",
       "C:\\Prog\\sub\\a.txt | C:\\Prog\\sub\\b.txt"},
      {"relative second pattern under the line's directory", "D:\\a\\x;sub\\y",
       "D:\\a\\x | D:\\a\\sub\\y"},
      {"backslash after a drive colon stays", "D:\\x.txt;y.txt", "D:\\x.txt | D:\\y.txt"},
      {"rooted pattern takes InstallDir's drive", "\\temp\\*.log", "C:\\temp\\*.log"},
      {"line suffix makes every pattern recursive", "D:\\a\\*.txt;*.log /s",
       "D:\\a\\*.txt /s | D:\\a\\*.log /s"},
      {"line suffix only in lower case", "D:\\a\\*.txt;*.log /S", "D:\\a\\*.txt | D:\\a\\*.log /s"},
      {"a single pattern's suffix in any case", "D:\\a\\*.txt /S;*.log",
       "D:\\a\\*.txt /s | D:\\a\\*.log"},
      {"spaces around patterns", "  D:\\a\\*.txt ;  *.log  ", "D:\\a\\*.txt | D:\\a\\*.log"},
      {"empty specifications are skipped", ";;*.a;;", "C:\\Prog\\*.a"},
      {"every kind of line end", "D:\\1\\a\r\nb\rD:\\2\\c\nd\n\rD:\\3\\e",
       "D:\\1\\a | C:\\Prog\\b | D:\\2\\c | C:\\Prog\\d | D:\\3\\e"},
      {"each line its own directory", "D:\\x\\*.a\r\n*.b", "D:\\x\\*.a | C:\\Prog\\*.b"},
      {"blank lines", "\r\n  \r\n*.a\r\n", "C:\\Prog\\*.a"},
      {"network path", "\\\\srv\\share\\*.a;*.b", "\\\\srv\\share\\*.a | \\\\srv\\share\\*.b"},
      {"empty text", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Patterns(c.Text), c.Expected) << c.What;
}

// With default_directory empty or relative, a relative pattern cannot become absolute, and
// AddLinePatterns drops anything that fails IsAbsolutePath. A line whose first pattern is a full
// path still lends its directory to later bare names, as the third check shows.
TEST(ParseFileSpecification, NothingToResolveAgainst) {
  // Without an absolute default directory relative specifications have no place; full paths do.
  EXPECT_EQ(Patterns("*.tmp;sub\\x", ""), "");
  EXPECT_EQ(Patterns("*.tmp", "relative"), "");
  EXPECT_EQ(Patterns("D:\\a\\x;y", ""), "D:\\a\\x | D:\\a\\y");
}

DateTime At(int year, int month, int day, int hour, int minute, int second) {
  return DateTime{year, month, day, hour, minute, second};
}

// Conditions 1 to 3 compare the file's last-write time with a date; 4 to 6 compare its size with a
// number. 1 and 4 need equality, 2 and 5 need the file at or above the value, and 3 and 6 at or
// below it. Any other Condition deletes without reading the value at all.
TEST(JudgeDeletion, Conditions) {
  const DateTime noon = At(2007, 6, 15, 12, 0, 0);
  const struct {
    const char* What;
    // An int8_t like the entry's field, so rows can reach -3 and 127. A negative size value counts
    // as below every size, so "-1" takes every file under 5 and none under 6.
    int8_t Condition;
    // Dates whose time part does not parse fall back to the date alone: with "6/15/2007 25:00", a
    // file written at 08:00 that day counts as equal. Size text is read ignoring grouping, so
    // "1,024" matches 1024, and the rows show "none" reading as 0.
    const char* Value;
    DateTime File;
    // 64-bit so that rows can put a file past 4 GiB. With 2147483647, the largest signed 32-bit
    // value, as the limit, a size of 2^32+5 must still compare as larger.
    uint64_t Size;
    // kInvalidDate is expected only for date conditions whose value holds no parseable date; the
    // size path yields only kDelete or kKeep.
    DeletionVerdict Expected;
  } cases[] = {
      {"0 always", 0, "", noon, 5, DeletionVerdict::kDelete},
      {"negative always", -3, "nonsense", noon, 5, DeletionVerdict::kDelete},
      {"7 always", 7, "nonsense", noon, 5, DeletionVerdict::kDelete},
      {"127 always", 127, "", noon, 5, DeletionVerdict::kDelete},
      {"1 same day", 1, "6/15/2007", noon, 0, DeletionVerdict::kDelete},
      {"1 other day", 1, "6/16/2007", noon, 0, DeletionVerdict::kKeep},
      {"1 with time, equal", 1, "6/15/2007 12:00:00", noon, 0, DeletionVerdict::kDelete},
      {"1 with time, a second off", 1, "6/15/2007 12:00:01", noon, 0, DeletionVerdict::kKeep},
      {"2 date only: earlier time same day", 2, "June 15th, 2007", At(2007, 6, 15, 0, 0, 1), 0,
       DeletionVerdict::kDelete},
      {"2 later day", 2, "6/15/2007", At(2008, 1, 1, 0, 0, 0), 0, DeletionVerdict::kDelete},
      {"2 day before", 2, "6/15/2007", At(2007, 6, 14, 23, 59, 59), 0, DeletionVerdict::kKeep},
      {"2 with time, before it", 2, "6/15/2007 12:00:01", noon, 0, DeletionVerdict::kKeep},
      {"2 with time, after it", 2, "6/15/2007 11:59 am", noon, 0, DeletionVerdict::kDelete},
      {"3 same day", 3, "2007/6/15", At(2007, 6, 15, 23, 59, 59), 0, DeletionVerdict::kDelete},
      {"3 day after", 3, "2007/6/15", At(2007, 6, 16, 0, 0, 0), 0, DeletionVerdict::kKeep},
      {"3 with time", 3, "6/15/2007 3:04p", At(2007, 6, 15, 15, 4, 1), 0, DeletionVerdict::kKeep},
      {"an out-of-range time leaves the date", 1, "6/15/2007 25:00", At(2007, 6, 15, 8, 0, 0), 0,
       DeletionVerdict::kDelete},
      {"no date", 2, "", noon, 0, DeletionVerdict::kInvalidDate},
      {"a time is no date", 2, "12:00", noon, 0, DeletionVerdict::kInvalidDate},
      {"words", 3, "yesterday", noon, 0, DeletionVerdict::kInvalidDate},
      {"impossible day", 1, "2/30/2007", noon, 0, DeletionVerdict::kInvalidDate},
      {"4 equal", 4, "1,024", noon, 1024, DeletionVerdict::kDelete},
      {"4 unequal", 4, "1024", noon, 1023, DeletionVerdict::kKeep},
      {"4 without digits is 0", 4, "none", noon, 0, DeletionVerdict::kDelete},
      {"4 without digits, a non-empty file", 4, "none", noon, 1, DeletionVerdict::kKeep},
      {"5 zero takes every file", 5, "0", noon, 0, DeletionVerdict::kDelete},
      {"5 below", 5, "size 100 bytes", noon, 99, DeletionVerdict::kKeep},
      {"5 equal", 5, "size 100 bytes", noon, 100, DeletionVerdict::kDelete},
      {"5 negative value", 5, "-1", noon, 0, DeletionVerdict::kDelete},
      {"6 above", 6, "100", noon, 101, DeletionVerdict::kKeep},
      {"6 equal", 6, "100", noon, 100, DeletionVerdict::kDelete},
      {"6 negative value", 6, "-1", noon, 0, DeletionVerdict::kKeep},
      // A file past 4 GiB keeps its high part: a 32-bit size would read 5 here.
      {"5 size above 32 bits", 5, "2147483647", noon, (uint64_t{1} << 32) + 5,
       DeletionVerdict::kDelete},
      {"4 size above 32 bits", 4, "5", noon, (uint64_t{1} << 32) + 5, DeletionVerdict::kKeep},
      {"6 largest size", 6, "2147483647", noon, ~uint64_t{0}, DeletionVerdict::kKeep},
  };
  for (const auto& c : cases) {
    // A fresh entry per row sets only Condition and ConditionValue, the two fields JudgeDeletion
    // reads.
    FileDeletion entry;
    entry.Condition = c.Condition;
    entry.ConditionValue = c.Value;
    EXPECT_EQ(JudgeDeletion(entry, c.File, c.Size), c.Expected) << c.What;
  }
}

// A directory is entered only when the directory bit is set and the reparse-point bit is clear.
// Other bits do not change that, and the reparse bit alone is no directory.
TEST(IsDirectoryToDescend, OnlyPlainDirectories) {
  EXPECT_TRUE(IsDirectoryToDescend(kAttributeDirectory));
  EXPECT_TRUE(IsDirectoryToDescend(kAttributeDirectory | 0x1 | 0x2 | 0x4 | 0x20));
  EXPECT_FALSE(IsDirectoryToDescend(kAttributeDirectory | kAttributeReparsePoint));
  EXPECT_FALSE(IsDirectoryToDescend(0x20));
  EXPECT_FALSE(IsDirectoryToDescend(kAttributeReparsePoint));
}

}  // namespace
}  // namespace qelu
