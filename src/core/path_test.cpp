/*
 * Table-driven tests of the path text functions: each case row holds an input with its expected
 * results, and a loop checks every row. SCOPED_TRACE tags each failure with the input that caused
 * it. The results go through S so that gtest can compare them with string literals and print them.
 */
#include "core/path.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace qelu {
namespace {

// Copies exactly Length() characters, so the comparison sees the String's own length rather than
// stopping at the first terminator.
std::string S(const String& s) { return std::string(s.c_str(), s.Length()); }

// One row per path with the expected result of every part function. -1 means there is no separator
// or dot, and a Letter of 0 means there is no drive.
struct PartCase {
  const char* Path;
  int Separator;
  int NameStart;
  int Dot;
  const char* Directory;
  const char* DirectoryWithSeparator;
  const char* Name;
  const char* Drive;
  char Letter;
};

TEST(Path, PartsOfAPath) {
  // "C:file" has no backslash, so its separator is the ':' at 1 and DirectoryWithSeparator stays
  // empty. "1:\\x" still splits at 2, but its drive is empty because '1' is not a letter. "\\file"
  // has an empty directory, while its with-separator form is "\\".
  const PartCase cases[] = {
      {"C:\\dir\\file.txt", 6, 7, 11, "C:\\dir", "C:\\dir\\", "file.txt", "C:\\", 'C'},
      {"C:\\file.txt", 2, 3, 7, "C:\\", "C:\\", "file.txt", "C:\\", 'C'},
      {"file.txt", -1, 0, 4, "", "", "file.txt", "", 0},
      {"C:file", 1, 2, -1, "C:", "", "file", "C:", 'C'},
      {"c:", 1, 2, -1, "c:", "", "", "c:", 'C'},
      {"C:\\a.b\\c", 6, 7, -1, "C:\\a.b", "C:\\a.b\\", "c", "C:\\", 'C'},
      {"c.tar.gz", -1, 0, 5, "", "", "c.tar.gz", "", 0},
      {"\\\\server\\share\\x.y", 14, 15, 16, "\\\\server\\share", "\\\\server\\share\\", "x.y", "",
       0},
      {"\\file", 0, 1, -1, "", "\\", "file", "", 0},
      {"C:\\dir\\", 6, 7, -1, "C:\\dir", "C:\\dir\\", "", "C:\\", 'C'},
      {"1:\\x", 2, 3, -1, "1:\\", "1:\\", "x", "", 0},
      // A folder whose name holds ';' keeps its directory.
      {"C:\\a;b\\file", 6, 7, -1, "C:\\a;b", "C:\\a;b\\", "file", "C:\\", 'C'},
      {"", -1, 0, -1, "", "", "", "", 0},
  };
  // Every row is checked against all eight functions, so the functions stay consistent with one
  // another on the same input.
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.Path);
    const String path(c.Path);
    EXPECT_EQ(DirectorySeparatorPosition(path), c.Separator);
    EXPECT_EQ(FileNameStart(path), c.NameStart);
    EXPECT_EQ(ExtensionDotPosition(path), c.Dot);
    EXPECT_EQ(S(DirectoryPart(path)), c.Directory);
    EXPECT_EQ(S(DirectoryPartWithSeparator(path)), c.DirectoryWithSeparator);
    EXPECT_EQ(S(FileNamePart(path)), c.Name);
    EXPECT_EQ(S(DrivePart(path)), c.Drive);
    EXPECT_EQ(DriveLetter(path), c.Letter);
  }
}

// Only the text before the first ';' is searched. "*.tmp;C:\\dir\\*.bak" therefore yields -1, and
// so does "*.tmp;x:y", whose ':' lies after the ';'.
TEST(Path, SpecificationLineDirectoryStopsAtTheFirstSemicolon) {
  const struct {
    const char* Line;
    int Separator;
    const char* Directory;
  } cases[] = {
      {"C:\\dir\\*.tmp;*.bak", 6, "C:\\dir"},
      {"C:\\dir\\*.tmp;sub\\*.bak", 6, "C:\\dir"},
      {"*.tmp;C:\\dir\\*.bak", -1, ""},
      {"C:*.tmp;*.bak", 1, "C:"},
      {"C:\\*.tmp", 2, "C:\\"},
      {"*.tmp;x:y", -1, ""},
      {"", -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(SpecificationLineSeparatorPosition(c.Line), c.Separator);
    EXPECT_EQ(S(SpecificationLineDirectoryPart(c.Line)), c.Directory);
  }
  // The ordinary rule looks at the whole text.
  EXPECT_EQ(S(DirectoryPart("C:\\dir\\*.tmp;sub\\*.bak")), "C:\\dir\\*.tmp;sub");
}

// A bare root keeps its backslash, because "C:" would name the drive's current directory. A share
// path such as "\\\\srv\\tmp\\" still loses its backslash.
TEST(Path, DropTrailingBackslashKeepsBareRoots) {
  struct Case {
    const char* Directory;
    const char* Expected;
  } cases[] = {
      {"C:\\", "C:\\"},
      {"\\", "\\"},
      {"C:\\Temp\\", "C:\\Temp"},
      {"C:\\Temp", "C:\\Temp"},
      {"\\\\srv\\tmp\\", "\\\\srv\\tmp"},
      {"", ""},
  };
  for (const Case& c : cases) {
    String directory(c.Directory);
    DropTrailingBackslash(directory);
    EXPECT_EQ(S(directory), c.Expected) << c.Directory;
  }
}

// The steps edit one variable in turn, so each expectation depends on the one before. The second
// RemoveExtension fails because the first one left no extension. AddExtension "txt" fails because
// ".log" is already there. The dot in "a.b" belongs to the directory, and ".txt" given with its
// dot does not gain a second one.
TEST(Path, EditsOfAPath) {
  String path("C:\\dir\\file.txt");
  EXPECT_TRUE(RemoveExtension(path));
  EXPECT_EQ(S(path), "C:\\dir\\file");
  EXPECT_FALSE(RemoveExtension(path));
  EXPECT_TRUE(AddExtension(path, "log"));
  EXPECT_EQ(S(path), "C:\\dir\\file.log");
  EXPECT_FALSE(AddExtension(path, "txt"));
  path = "C:\\a.b\\readme";
  EXPECT_TRUE(AddExtension(path, ".txt"));
  EXPECT_EQ(S(path), "C:\\a.b\\readme.txt");
  path = "  ";
  EXPECT_FALSE(AddExtension(path, "txt"));

  path = "C:\\dir\\file.txt";
  RemoveDirectoryPart(path);
  EXPECT_EQ(S(path), "file.txt");
  path = "C:file";
  RemoveDirectoryPart(path);
  EXPECT_EQ(S(path), "file");
}

// Both outputs start as "old" to show that SplitPath overwrites them even when it returns false.
// "C:\\dir\\", for example, sets the directory and leaves an empty name.
TEST(Path, Split) {
  const struct {
    const char* Path;
    bool Ok;
    const char* Directory;
    const char* Name;
  } cases[] = {
      {"C:\\dir\\file", true, "C:\\dir\\", "file"},
      {"C:file", true, "C:", "file"},
      {"file", true, "", "file"},
      {"C:\\dir\\", false, "C:\\dir\\", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    String directory("old"), name("old");
    EXPECT_EQ(SplitPath(c.Path, directory, name), c.Ok);
    EXPECT_EQ(S(directory), c.Directory);
    EXPECT_EQ(S(name), c.Name);
  }
}

// "C:\\file" keeps "C:\\" because its backslash follows ':'. "\\file" gives an empty directory
// once its only backslash is dropped.
TEST(Path, SplitOffDirectory) {
  const struct {
    const char* Path;
    const char* Directory;
    const char* Rest;
  } cases[] = {
      {"C:\\dir\\file", "C:\\dir", "file"},
      {"C:\\file", "C:\\", "file"},
      {"C:file", "C:", "file"},
      {"file", "", "file"},
      {"\\file", "", "file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    String path(c.Path);
    EXPECT_EQ(S(SplitOffDirectory(path)), c.Directory);
    EXPECT_EQ(S(path), c.Rest);
  }
}

// One backslash joins the parts. A drive-only "C:" gets none, since "C:x" is drive-relative. Only
// one backslash is removed at the joint, so "C:\\dir\\\\" plus "\\x" keeps the double backslash.
TEST(Path, Join) {
  const struct {
    const char* Directory;
    const char* Name;
    const char* Joined;
  } cases[] = {
      {"C:\\dir", "x", "C:\\dir\\x"},
      {"C:\\dir\\", "\\x", "C:\\dir\\x"},
      {"C:", "x", "C:x"},
      {"C:\\", "x", "C:\\x"},
      {"C:\\dir", "\\x", "C:\\dir\\x"},
      {"", "x", "x"},
      {"C:\\dir", "", "C:\\dir"},
      {"C:\\dir\\", "x", "C:\\dir\\x"},
      {"C:\\dir\\\\", "\\x", "C:\\dir\\\\x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Directory) + " + " + c.Name);
    EXPECT_EQ(S(JoinPath(c.Directory, c.Name)), c.Joined);
  }
}

// Leading blanks and tabs are skipped. "\\x" and "C:x" still depend on a current drive or
// directory, so they count as relative.
TEST(Path, IsAbsolute) {
  EXPECT_TRUE(IsAbsolutePath("C:\\x"));
  EXPECT_TRUE(IsAbsolutePath(" \t\\\\server\\share"));
  EXPECT_TRUE(IsAbsolutePath("z:\\"));
  EXPECT_FALSE(IsAbsolutePath("C:x"));
  EXPECT_FALSE(IsAbsolutePath("\\x"));
  EXPECT_FALSE(IsAbsolutePath("1:\\x"));
  EXPECT_FALSE(IsAbsolutePath("x"));
  EXPECT_FALSE(IsAbsolutePath(""));
}

// The return value is true only when the base was put in front; trimming alone gives false, as
// with "  " and " x ". Worked case: "D:x" on "C:\\dir" keeps its own drive D and takes "\\dir"
// after it, giving "D:\\dir\\x". A relative base ("dir", "C:dir") changes nothing, and so does
// "\\x" on a base with no drive.
TEST(Path, MakeAbsolute) {
  const struct {
    const char* Path;
    const char* Base;
    bool Changed;
    const char* Result;
  } cases[] = {
      {"x\\y", "C:\\dir", true, "C:\\dir\\x\\y"},
      {"x", "C:\\dir\\", true, "C:\\dir\\x"},
      {"  x  ", "  C:\\dir", true, "C:\\dir\\x"},
      {"x", "\\\\server\\share", true, "\\\\server\\share\\x"},
      {"x", "\\dir", true, "\\dir\\x"},
      {"\\x", "C:\\dir", true, "C:\\x"},
      {"\\x", "\\\\server\\share", false, "\\x"},
      {"\\x", "\\dir", false, "\\x"},
      {"D:\\x", "C:\\dir", false, "D:\\x"},
      {"D:x", "C:\\dir", true, "D:\\dir\\x"},
      {"D:x", "C:\\", true, "D:\\x"},
      {"D:x", "\\dir", true, "D:\\dir\\x"},
      {"\\\\server\\x", "C:\\dir", false, "\\\\server\\x"},
      {"x", "dir", false, "x"},
      {"x", "C:dir", false, "x"},
      {"  ", "C:\\dir", false, ""},
      {" x ", "", false, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Path) + " on " + c.Base);
    String path(c.Path);
    EXPECT_EQ(MakeAbsolute(path, c.Base), c.Changed);
    EXPECT_EQ(S(path), c.Result);
  }
}

// Without kValidTrim, "  " passes; with it, the name is empty after trimming and fails. "\"\"" is
// empty once its quotes are removed. kValidAllowStar admits '*' only, and '?' needs
// kValidAllowWildcards. " \"a*\" " is trimmed, its quotes are removed, and then its star needs the
// flag.
TEST(Path, IsValidFileName) {
  const struct {
    const char* Name;
    unsigned Flags;
    bool Valid;
  } cases[] = {
      {"file.txt", 0, true},
      {"C:\\dir\\file.txt", 0, true},
      {"C:file", 0, true},
      {"\"C:\\My Dir\\file\"", 0, true},
      {"1:file", 0, false},
      {"dir:file", 0, false},
      {"a/b", 0, false},
      {"a<b", 0, false},
      {"a>b", 0, false},
      {"a|b", 0, false},
      {"a;b", 0, false},
      {"a\"b", 0, false},
      {"", 0, false},
      {"\"\"", 0, false},
      {"*.txt", 0, false},
      {"*.txt", kValidAllowStar, true},
      {"?.txt", kValidAllowStar, false},
      {"*.t?t", kValidAllowWildcards, true},
      {" file ", 0, true},
      {"  ", 0, true},
      {"  ", kValidTrim, false},
      {" \"a*\" ", kValidTrim, false},
      {" \"a*\" ", kValidTrim | kValidAllowStar, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " flags " + std::to_string(c.Flags));
    EXPECT_EQ(IsValidFileName(c.Name, c.Flags), c.Valid);
  }
}

// IsSameDirectory trims both texts and drops just one trailing backslash, so "C:\\dir\\\\" differs
// from "C:\\dir" while "" equals "\\". IsSamePath drops every trailing backslash but does not
// trim, so " C:\\dir" differs.
TEST(Path, SameDirectoryAndSamePath) {
  EXPECT_TRUE(IsSameDirectory(" C:\\Dir\\ ", "c:\\dir"));
  EXPECT_FALSE(IsSameDirectory("C:\\dir\\\\", "C:\\dir"));
  EXPECT_FALSE(IsSameDirectory("C:\\dir", "C:\\dir2"));
  EXPECT_TRUE(IsSameDirectory("", "\\"));
  EXPECT_TRUE(IsSamePath("C:\\Dir\\\\", "c:\\dir"));
  EXPECT_FALSE(IsSamePath(" C:\\dir", "C:\\dir"));
  EXPECT_FALSE(IsSamePath("C:\\dir\\a", "C:\\dir"));
}

// ".." never climbs above a start: "C:\\..\\.." stays at "C:\\", and "\\\\server\\..\\.." keeps
// "\\\\". In "dir\\..\\..\\x" the second ".." has nothing left to remove, giving "x". Names such
// as ".a" or "..." are kept.
TEST(Path, FoldedPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\", "C:\\"},
      {"C:\\\\", "C:\\"},
      {"C:\\.", "C:\\"},
      {"C:\\..\\..", "C:\\"},
      {"C:\\a\\\\b\\.\\c\\", "C:\\a\\b\\c"},
      {"C:\\a\\b\\..\\c", "C:\\a\\c"},
      {"C:\\.a\\..b\\...", "C:\\.a\\..b\\..."},
      {"\\\\server\\share\\\\dir\\.", "\\\\server\\share\\dir"},
      {"\\\\server\\..\\..", "\\\\"},
      {"\\dir\\\\sub", "\\dir\\sub"},
      {"dir\\..\\..\\x", "x"},
      {"", ""},
  };
  for (const auto& [path, folded] : cases) {
    EXPECT_STREQ(FoldedPath(path).c_str(), folded) << path;
  }
}

}  // namespace
}  // namespace qelu
