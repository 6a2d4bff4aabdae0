/*
 * Table-driven tests of the association text rules: each row feeds one helper and checks its
 * result, and the row's input is streamed with any failure so the failing row is named.
 */
#include "actions/file_association_text.h"

#include <gtest/gtest.h>

namespace qelu {
namespace {

// The empty product row shows the suffix keeps its leading space when nothing precedes it.
TEST(FileAssociationTextTest, BackupNameLosesWhatAValueNameCannotCarry) {
  const struct {
    const char* Product;
    const char* Name;
  } rows[] = {
      {"Hello Notes", "Hello Notes Backup"},
      {"Maker\\Notes", "MakerNotes Backup"},
      {"Two\r\nLines\tTab", "TwoLinesTab Backup"},
      {"", " Backup"},
  };
  for (const auto& row : rows) {
    EXPECT_STREQ(AssociationBackupName(row.Product).c_str(), row.Name) << row.Product;
  }
}

// An empty chosen name matches only an entry whose language is empty too.
TEST(FileAssociationTextTest, EntriesApplyByExtensionAndLanguage) {
  const struct {
    const char* Extension;
    const char* Language;
    const char* Chosen;
    bool Applies;
  } rows[] = {
      {".txt", "", "English", true},
      {".txt", "Deutsch", "Deutsch", true},
      {".txt", "Deutsch", "English", false},
      {".txt", "deutsch", "Deutsch", false},  // the spelling must match exactly
      {".txt", "Deutsch", "", false},
      {"", "", "English", false},
  };
  for (const auto& row : rows) {
    FileAssociation association;
    association.Extension = row.Extension;
    association.AssociationLanguage = row.Language;
    EXPECT_EQ(AssociationApplies(association, row.Chosen), row.Applies)
        << row.Extension << " " << row.Language << " " << row.Chosen;
  }
}

TEST(FileAssociationTextTest, ChosenLanguageIsNamedWhileItIsInTheTable) {
  StringTable table;
  table.LanguageNames.Add("English");
  table.LanguageNames.Add("Deutsch");
  table.CurrentLanguage = 1;
  EXPECT_STREQ(ChosenLanguageName(table).c_str(), "Deutsch");
  // Index 2 is one past the two names, so the name comes back empty rather than out of range.
  table.CurrentLanguage = 2;
  EXPECT_STREQ(ChosenLanguageName(table).c_str(), "");
  table.CurrentLanguage = -1;
  EXPECT_STREQ(ChosenLanguageName(table).c_str(), "");
}

TEST(FileAssociationTextTest, ExtensionGetsOnePoint) {
  EXPECT_STREQ(DottedExtension("hnote").c_str(), ".hnote");
  EXPECT_STREQ(DottedExtension(".hnote").c_str(), ".hnote");
  // A lone point already starts with one, so nothing is added.
  EXPECT_STREQ(DottedExtension(".").c_str(), ".");
}

// Old text made only of spaces, tabs, CR or LF is never kept, while an empty new text still keeps
// a meaningful old one.
TEST(FileAssociationTextTest, BackupOnlyForATextThatSaysSomethingElse) {
  const struct {
    const char* Old;
    const char* New;
    bool Backup;
  } rows[] = {
      {"txtfile", "HelloNotes.Note", true},          {"", "HelloNotes.Note", false},
      {" \t\r\n", "HelloNotes.Note", false},         {"hellonotes.NOTE", "HelloNotes.Note", false},
      {"HelloNotes.Note", "HelloNotes.Note", false}, {"txtfile", "", true},
      {"HelloNotes.Note", "HelloNotes.Note2", true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(NeedsBackup(row.Old, row.New), row.Backup) << row.Old << " -> " << row.New;
  }
}

TEST(FileAssociationTextTest, LinesJoinTheThreeNames) {
  String list;
  AppendAssociationLine(list, ".hnote", "HelloNotes.Note", "open");
  AppendAssociationLine(list, ".txt", "txtfile", "");
  // An empty verb still leaves its trailing separator, so every line keeps three fields.
  EXPECT_STREQ(list.c_str(), ".hnote~!~HelloNotes.Note~!~open\r\n.txt~!~txtfile~!~\r\n");
}

}  // namespace
}  // namespace qelu
