/*
 * Table tests for AddLinkSuffix and TakeTargetFromArguments that compare the resulting texts byte
 * for byte.
 */
#include "desktop/shortcut_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qelu {
namespace {

// Copies Length() bytes rather than stopping at a zero byte, so the comparison sees the whole
// String.
std::string Text(const String& s) { return std::string(s.c_str(), s.Length()); }

TEST(ShortcutTextTest, LinkSuffixOnlyWhereTheTextIsMissing) {
  struct Case {
    const char* Path;
    const char* Expected;
  };
  // Any ".lnk" in the path counts, in any case, even mid-word or in a directory name, so only the
  // suffixless and ".txt" rows gain ".LNK".
  const Case cases[] = {
      {"C:\\Desktop\\Notes", "C:\\Desktop\\Notes.LNK"},
      {"C:\\Desktop\\Notes.lnk", "C:\\Desktop\\Notes.lnk"},
      {"C:\\Desktop\\Notes.Lnk", "C:\\Desktop\\Notes.Lnk"},
      {"C:\\Desktop\\My.lnkTool", "C:\\Desktop\\My.lnkTool"},
      {"C:\\Desktop\\Notes.txt", "C:\\Desktop\\Notes.txt.LNK"},
      {"C:\\Links.LNK\\Notes", "C:\\Links.LNK\\Notes"},
  };
  for (const Case& c : cases) {
    String path(c.Path);
    AddLinkSuffix(path);
    EXPECT_EQ(Text(path), c.Expected) << c.Path;
  }
}

TEST(ShortcutTextTest, TildeArgumentsNameTheLinkTarget) {
  struct Case {
    const char* Arguments;
    bool Taken;
    const char* Target;
    const char* Rest;
  };
  // Taken rows show inner blanks trimmed, doubled quotes collapsed, an unclosed quote running to
  // the end, and only leading blanks cut from the rest. A leading blank, or a tilde without a
  // quote, means not taken.
  const Case cases[] = {
      {"~\"C:\\App\\tool.exe\" /x", true, "C:\\App\\tool.exe", "/x"},
      {"~\"C:\\App\\tool.exe\"", true, "C:\\App\\tool.exe", ""},
      {"~\"  C:\\App\\tool.exe  \"   /x /y ", true, "C:\\App\\tool.exe", "/x /y "},
      {"~\"C:\\Say \"\"hi\"\".exe\" -q", true, "C:\\Say \"hi\".exe", "-q"},
      {"~\"C:\\App\\no end", true, "C:\\App\\no end", ""},
      {"~C:\\App\\tool.exe /x", false, "C:\\App\\main.exe", "~C:\\App\\tool.exe /x"},
      {" ~\"C:\\App\\tool.exe\"", false, "C:\\App\\main.exe", " ~\"C:\\App\\tool.exe\""},
      {"\"C:\\file.txt\"", false, "C:\\App\\main.exe", "\"C:\\file.txt\""},
      {"", false, "C:\\App\\main.exe", ""},
  };
  for (const Case& c : cases) {
    String arguments(c.Arguments);
    // Preset, so the untaken rows can show that target is left as it was.
    String target("C:\\App\\main.exe");
    EXPECT_EQ(TakeTargetFromArguments(arguments, target), c.Taken) << c.Arguments;
    EXPECT_EQ(Text(target), c.Target) << c.Arguments;
    EXPECT_EQ(Text(arguments), c.Rest) << c.Arguments;
  }
}

}  // namespace
}  // namespace qelu
