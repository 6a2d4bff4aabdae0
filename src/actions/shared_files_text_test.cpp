/*
 * Tests the marker splitting and the reading and writing of the shared-files text. The first
 * test's rows trace SplitSharedFileMarker's fixed order, the second reads texts until an entry
 * cannot be taken, and the third appends three entries and takes two back from the front.
 */
#include "actions/shared_files_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/file_phase_lists.h"

namespace qelu {
namespace {

TEST(SharedFilesTextTest, MarkersComeOffInTheirOrder) {
  // A one-character string, so that the marker can be joined into the rows' entries.
  const std::string type_library(1, kSharedTypeLibraryMarker);
  struct Row {
    std::string Entry;
    const char* Path;
    bool Keep, ComServer, TypeLibrary;
  } rows[] = {
      {"C:\\Sys\\a.dll", "C:\\Sys\\a.dll", false, false, false},
      {"C:\\Sys\\a.dll ", "C:\\Sys\\a.dll", true, false, false},
      {"C:\\Sys\\a.dll^", "C:\\Sys\\a.dll", false, true, false},
      {"C:\\Sys\\a.tlb" + type_library, "C:\\Sys\\a.tlb", false, false, true},
      // Written by no installation, read all the same: caret, then space, then 0xA9.
      {"C:\\Sys\\a.dll" + type_library + " ^", "C:\\Sys\\a.dll", true, true, true},
      {"C:\\Sys\\a.dll^ ", "C:\\Sys\\a.dll^", true, false, false},
      {"C:\\Sys\\a.dll^^", "C:\\Sys\\a.dll^", false, true, false},
  };
  for (const Row& row : rows) {
    const SharedFileEntry entry =
        SplitSharedFileMarker(String(row.Entry.data(), static_cast<int>(row.Entry.size())));
    EXPECT_STREQ(entry.Path.c_str(), row.Path) << row.Entry;
    EXPECT_EQ(entry.Keep, row.Keep) << row.Entry;
    EXPECT_EQ(entry.ComServer, row.ComServer) << row.Entry;
    EXPECT_EQ(entry.TypeLibrary, row.TypeLibrary) << row.Entry;
  }
}

// Stops at the first entry that cannot be taken, so everything after an unreadable part is
// dropped.
std::vector<std::string> TakeAll(const char* text) {
  String rest(text);
  std::vector<std::string> paths;
  SharedFileEntry entry;
  while (!rest.IsEmpty() && TakeSharedFileEntry(rest, entry))
    paths.emplace_back(entry.Path.c_str());
  return paths;
}

TEST(SharedFilesTextTest, EntriesAreReadUpToTheFirstThatIsNotQuoted) {
  using Paths = std::vector<std::string>;
  EXPECT_EQ(TakeAll(""), Paths{});
  EXPECT_EQ(TakeAll("\"C:\\a.dll\""), Paths{"C:\\a.dll"});
  EXPECT_EQ(TakeAll("\"C:\\a.dll^\";\"C:\\b.dll \";\"C:\\a.dll^\""),
            (Paths{"C:\\a.dll", "C:\\b.dll", "C:\\a.dll"}));
  // A doubled quote stands for one.
  EXPECT_EQ(TakeAll("\"C:\\say \"\"hi\"\".dll\""), Paths{"C:\\say \"hi\".dll"});
  // No ';' between two entries: the second follows directly and is read too.
  EXPECT_EQ(TakeAll("\"C:\\a\"\"\""), Paths{"C:\\a\""});
  // A space before the second quote means the rest does not start with an entry, so only the first
  // is read.
  EXPECT_EQ(TakeAll("\"C:\\a\" \"C:\\b\""), Paths{"C:\\a"});
  // Only one ';' is dropped after an entry; the second leaves the rest starting with ';'.
  EXPECT_EQ(TakeAll("\"C:\\a\";;\"C:\\b\""), Paths{"C:\\a"});
  // An empty quoted entry counts as none, so reading stops before the second entry.
  EXPECT_EQ(TakeAll("\"\";\"C:\\b\""), Paths{});
  EXPECT_EQ(TakeAll("junk"), Paths{});
  // An entry without its closing quote runs to the end.
  EXPECT_EQ(TakeAll("\"C:\\a.dll;C:\\b"), Paths{"C:\\a.dll;C:\\b"});
}

TEST(SharedFilesTextTest, AppendedEntriesReadBackWithTheirMarkers) {
  String text;
  AppendSharedFileEntry(text, "C:\\Sys\\a.dll^");
  AppendSharedFileEntry(text, "C:\\Shared\\b.dat");
  AppendSharedFileEntry(text, "C:\\Sys\\a.dll^");
  EXPECT_STREQ(text.c_str(), "\"C:\\Sys\\a.dll^\";\"C:\\Shared\\b.dat\";\"C:\\Sys\\a.dll^\"");
  SharedFileEntry entry;
  // Entries are taken from the front of text, so after two takes only the third entry is left.
  ASSERT_TRUE(TakeSharedFileEntry(text, entry));
  EXPECT_TRUE(entry.ComServer);
  ASSERT_TRUE(TakeSharedFileEntry(text, entry));
  EXPECT_FALSE(entry.ComServer || entry.Keep || entry.TypeLibrary);
  EXPECT_STREQ(entry.Path.c_str(), "C:\\Shared\\b.dat");
  EXPECT_STREQ(text.c_str(), "\"C:\\Sys\\a.dll^\"");
}

}  // namespace
}  // namespace qelu
