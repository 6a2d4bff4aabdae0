/*
 * Tests that run the association phase against the real HKEY_CLASSES_ROOT under names used only
 * here. The fixture sets a product name, an install directory and two languages, deletes the test
 * keys before and after each test, and runs either the whole phase or only its registry part. Text
 * and Put read and write values directly, so a test can seed what was there earlier and then check
 * both the default values and the backup values the phase leaves behind.
 */
#include "actions/file_associations_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/registry_win32.h"
#include "core/run_win32.h"

namespace qelu {
namespace {

// Names that nothing else in the prefix registers; every test starts and ends without them.
constexpr char kExtension[] = ".qelutest";
constexpr char kOwnType[] = "QeluTest.Own";
// A type set on the extension earlier; tests seed it as the extension's default to see it replaced
// or kept.
constexpr char kOldType[] = "QeluTest.Old";
constexpr char kSecondExtension[] = ".qelutest2";
constexpr char kBackup[] = "Qelu Test Backup";
// Returned by Text for a missing key or value, so that case is told apart from an empty default.
constexpr char kMissing[] = "<missing>";

// The value of a key under HKEY_CLASSES_ROOT ("" for the default), or kMissing.
std::string Text(const std::string& path, const char* value = "") {
  RegistryKey key;
  // RegOpenOnly keeps the check from creating the very key it looks at.
  if (key.OpenOrCreate(HKEY_CLASSES_ROOT, path.c_str(), RegOpenOnly) ==
          RegistryOpenResult::kFailed ||
      !key.ValueExists(value)) {
    return kMissing;
  }
  return key.ReadText(value, "", 0).c_str();
}

void Put(const std::string& path, const char* text, const char* value = "") {
  RegistryKey key;
  // ASSERT in a void helper ends only this helper, not the calling test, which goes on after a
  // failed Put.
  ASSERT_NE(key.OpenOrCreate(HKEY_CLASSES_ROOT, path.c_str(), 0), RegistryOpenResult::kFailed);
  ASSERT_TRUE(key.WriteText(value, text, 0));
}

FileAssociation Association(const char* extension, const char* type_name) {
  FileAssociation association;
  // Bit 1 makes "open" the type's default verb, written as the "shell" key's default.
  association.AssociationOptions = 1;
  association.Extension = extension;
  association.TypeName = type_name;
  association.TypeDescription = "Qelu test file";
  association.Verb = "open";
  association.VerbText = "&Open with Qelu";
  // %InstallDir% expands to the fixture's "C:\Qelu App", the text the command checks expect; "%1"
  // stays as it is.
  association.Command = "\"%InstallDir%\\Qelu.exe\" \"%1\"";
  association.IconPath = "%InstallDir%\\Qelu.exe,1";
  return association;
}

class FileAssociationsTest : public ::testing::Test {
 protected:
  // in_force_ is built from run_, which is declared before it and so is constructed first.
  FileAssociationsTest() : in_force_(run_) {
    run_.ProductName = "Qelu\\ Test";  // the backup name loses the backslash
    run_.InstallDir = "C:\\Qelu App";
    settings_.Strings.LanguageNames.Add("English");
    settings_.Strings.LanguageNames.Add("Deutsch");
    // Index 0 picks "English", so entries for "Deutsch" are skipped until a test changes it.
    settings_.Strings.CurrentLanguage = 0;
  }
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    // Deleting a key that is not there is expected here, so the result is ignored.
    for (const char* key : {kExtension, kOwnType, kOldType, kSecondExtension}) {
      (void)RegistryKey::DeleteKeyByPath(HKEY_CLASSES_ROOT, key, 0);
    }
  }

  // The whole phase, shell notice included, when asked for; else only its registry work.
  String Register(std::initializer_list<FileAssociation> associations, bool notify = false) {
    // Cleared first so that a second call in the same test makes only its own entries.
    settings_.FileAssociations.Clear();
    for (const FileAssociation& association : associations) {
      settings_.FileAssociations.Add(association);
    }
    return notify ? RegisterFileAssociations(run_, settings_)
                  : MakeFileAssociations(run_, settings_);
  }

  qelu::Run run_;
  ScopedRun in_force_;
  ArchiveSettings settings_;
};

// How the extension's key and the entry's type name settle the type, what the extension's key
// holds afterwards, and what the run reports.
TEST_F(FileAssociationsTest, TypeNameSettlesAtTheExtension) {
  const struct {
    const char* Name;
    const char* Existing;  // the extension key's default; null: no extension key
    const char* Extension;
    const char* TypeName;
    const char* Used;  // the type that gets the verb; null: none
    const char* Backup;
    const char* Line;
    const char* Report;
  } rows[] = {
      {"new extension", nullptr, kExtension, kOwnType, kOwnType, kMissing,
       ".qelutest~!~QeluTest.Own~!~open\r\n", ""},
      {"point added", nullptr, "qelutest", kOwnType, kOwnType, kMissing,
       ".qelutest~!~QeluTest.Own~!~open\r\n", ""},
      {"type replaced", kOldType, kExtension, kOwnType, kOwnType, kOldType,
       ".qelutest~!~QeluTest.Own~!~open\r\n", ""},
      {"same type in other case", "qelutest.OWN", kExtension, kOwnType, kOwnType, kMissing,
       ".qelutest~!~QeluTest.Own~!~open\r\n", ""},
      {"blank type replaced", "  ", kExtension, kOwnType, kOwnType, kMissing,
       ".qelutest~!~QeluTest.Own~!~open\r\n", ""},
      {"mark, no type yet", nullptr, kExtension, "!QeluTest.Own", kOwnType, kMissing,
       ".qelutest~!~QeluTest.Own~!~open\r\n", ""},
      {"mark, empty type", "", kExtension, "!QeluTest.Own", kOwnType, kMissing,
       ".qelutest~!~QeluTest.Own~!~open\r\n", ""},
      {"mark, type there", kOldType, kExtension, "!QeluTest.Own", kOldType, kMissing,
       ".qelutest~!~QeluTest.Old~!~open\r\n", ""},
      {"no name, type there", kOldType, kExtension, "", kOldType, kMissing,
       ".qelutest~!~QeluTest.Old~!~open\r\n", ""},
      {"no name, no key", nullptr, kExtension, "", nullptr, kMissing, "",
       "Association failed/key inaccessible:  \".qelutest\".\r\n\r\n"},
      {"no name, no type", "", kExtension, "", nullptr, kMissing, "",
       "Association failed/no label:  \".qelutest\".\r\n\r\n"},
      {"lone mark, no type", "", kExtension, "!", nullptr, kMissing, "",
       "Association failed/no label:  \".qelutest\".\r\n\r\n"},
  };
  // SetUp runs once for the whole loop, so each row clears the registry and the report itself.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    Clean();
    run_.FailureReport.Clear();
    // An empty string gives an extension key with an empty default, unlike null, which leaves no
    // key at all.
    if (row.Existing) Put(kExtension, row.Existing);
    // In "mark, empty type" the default is empty, so "!QeluTest.Own" loses its mark and is written
    // as the own type, with no backup because the old text is blank.
    const String list = Register({Association(row.Extension, row.TypeName)});

    EXPECT_STREQ(list.c_str(), row.Line);
    EXPECT_STREQ(run_.FailureReport.c_str(), row.Report);
    // Only "type replaced" leaves a backup: "qelutest.OWN" differs only in case and "  " is blank,
    // so neither is kept.
    EXPECT_EQ(Text(kExtension, kBackup), row.Backup);
    if (row.Used) {
      EXPECT_EQ(Text(kExtension), row.Used);
      EXPECT_EQ(Text(std::string(row.Used) + "\\shell\\open\\command"),
                "\"C:\\Qelu App\\Qelu.exe\" \"%1\"");
    } else {
      // When settling fails, the extension keeps what was seeded and the own type key is never
      // created.
      EXPECT_EQ(Text(kExtension), row.Existing ? row.Existing : kMissing);
      EXPECT_EQ(Text(kOwnType), kMissing);
    }
  }
  // A type that was there before is only given the verb: its description stays its own.
  Clean();
  Put(kExtension, kOldType);
  Put(kOldType, "Old description");
  (void)Register({Association(kExtension, "!QeluTest.Own")});
  EXPECT_EQ(Text(kOldType), "Old description");
  // An existing type is not described, so its key gets no backup value either; the icon and verb
  // backups sit on their own subkeys.
  EXPECT_EQ(Text(kOldType, kBackup), kMissing);
}

TEST_F(FileAssociationsTest, EveryReplacedTextIsKeptInItsKey) {
  // Every key of the own type starts with an old text, so each write that keeps a backup shows it
  // here.
  Put(kOwnType, "Old description");
  Put(std::string(kOwnType) + "\\DefaultIcon", "old.ico,0");
  // The old default verb "edit" is replaced by "open" because bit 1 of the options is set.
  Put(std::string(kOwnType) + "\\shell", "edit");
  Put(std::string(kOwnType) + "\\shell\\open", "Old open");
  Put(std::string(kOwnType) + "\\shell\\open\\command", "old.exe \"%1\"");
  EXPECT_STREQ(Register({Association(kExtension, kOwnType)}).c_str(),
               ".qelutest~!~QeluTest.Own~!~open\r\n");

  const std::string type = kOwnType;
  const struct {
    std::string Key;
    const char* Now;
    const char* Backup;
  } rows[] = {
      {type, "Qelu test file", "Old description"},
      {type + "\\DefaultIcon", "C:\\Qelu App\\Qelu.exe,1", "old.ico,0"},
      {type + "\\shell", "open", "edit"},
      // The verb's own text is written as it comes, without a backup.
      {type + "\\shell\\open", "&Open with Qelu", kMissing},
      {type + "\\shell\\open\\command", "\"C:\\Qelu App\\Qelu.exe\" \"%1\"", "old.exe \"%1\""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Text(row.Key), row.Now) << row.Key;
    EXPECT_EQ(Text(row.Key, kBackup), row.Backup) << row.Key;
  }
  EXPECT_STREQ(run_.FailureReport.c_str(), "");
}

// The extension starts on the old type and the command key already has a text, as if another
// program owned them.
TEST_F(FileAssociationsTest, SecondInstallationKeepsTheFirstBackup) {
  Put(kExtension, kOldType);
  Put(std::string(kOwnType) + "\\shell\\open\\command", "old.exe");
  // Run once with the shell notice and once without; the second run finds its own texts, so no
  // backup is written and the first survives.
  for (const bool notify : {true, false}) {
    EXPECT_STREQ(Register({Association(kExtension, kOwnType)}, notify).c_str(),
                 ".qelutest~!~QeluTest.Own~!~open\r\n");
  }
  EXPECT_EQ(Text(kExtension), kOwnType);
  EXPECT_EQ(Text(kExtension, kBackup), kOldType);
  EXPECT_EQ(Text(std::string(kOwnType) + "\\shell\\open\\command", kBackup), "old.exe");
}

TEST_F(FileAssociationsTest, OptionalPartsStayOut) {
  FileAssociation association = Association("qelutest", kOwnType);
  association.AssociationOptions = 0;
  // A description of spaces counts as none, so the type key gets no default value.
  association.TypeDescription = " ";
  association.IconPath = "";
  association.VerbText = "";
  // With bit 1 cleared, this "edit" must survive untouched and without a backup.
  Put(std::string(kOwnType) + "\\shell", "edit");
  (void)Register({association});

  EXPECT_EQ(Text(kOwnType), kMissing);
  EXPECT_EQ(Text(std::string(kOwnType) + "\\DefaultIcon"), kMissing);
  EXPECT_EQ(Text(std::string(kOwnType) + "\\shell"), "edit");
  // The verb key is still made and its empty VerbText is written, so it reads "" rather than
  // missing.
  EXPECT_EQ(Text(std::string(kOwnType) + "\\shell\\open"), "");
  EXPECT_STREQ(run_.FailureReport.c_str(), "");
}

TEST_F(FileAssociationsTest, OnlyTheChosenLanguagesEntriesAreMade) {
  FileAssociation german = Association(kExtension, kOwnType);
  german.AssociationLanguage = "Deutsch";
  FileAssociation english = Association(kSecondExtension, kOwnType);
  english.AssociationLanguage = "English";
  // An entry without an extension is skipped in any language.
  FileAssociation empty = Association("", kOwnType);

  EXPECT_STREQ(Register({german, english, empty}).c_str(), ".qelutest2~!~QeluTest.Own~!~open\r\n");
  EXPECT_EQ(Text(kExtension), kMissing);
  EXPECT_EQ(Text(kSecondExtension), kOwnType);

  // Index 1 is "Deutsch", so now only the German entry applies.
  settings_.Strings.CurrentLanguage = 1;
  EXPECT_STREQ(Register({german, english}).c_str(), ".qelutest~!~QeluTest.Own~!~open\r\n");
  EXPECT_STREQ(run_.FailureReport.c_str(), "");
}

TEST_F(FileAssociationsTest, AnAssociationWithoutItsCommandIsReportedButListed) {
  // A key name beyond the registry's 255 characters cannot be made.
  const std::string unwritable(300, 'Q');
  FileAssociation no_type = Association(kExtension, unwritable.c_str());
  // An empty verb would land on the "shell" key itself; it is not made.
  FileAssociation no_verb = Association(kSecondExtension, kOwnType);
  no_verb.Verb = "";
  Put(std::string(kOwnType) + "\\shell", "edit");

  // Both lines are listed although neither command was written: the long name was already set on
  // the extension's key while the type was settled, before its own key failed.
  EXPECT_EQ(std::string(Register({no_type, no_verb}).c_str()),
            ".qelutest~!~" + unwritable + "~!~open\r\n.qelutest2~!~QeluTest.Own~!~\r\n");
  EXPECT_STREQ(run_.FailureReport.c_str(),
               "Failed to associate file type:  \".qelutest\".\r\n\r\n"
               "Failed to associate file type:  \".qelutest2\".\r\n\r\n");
  // The empty verb stops before "shell" is even opened, so the seeded "edit" stays, with no backup
  // and no command under it.
  EXPECT_EQ(Text(std::string(kOwnType) + "\\shell"), "edit");
  EXPECT_EQ(Text(std::string(kOwnType) + "\\shell", kBackup), kMissing);
  EXPECT_EQ(Text(std::string(kOwnType) + "\\shell\\command"), kMissing);
  // The description is still written, since the type is described before the verb is checked.
  EXPECT_EQ(Text(kOwnType), "Qelu test file");
}

TEST_F(FileAssociationsTest, NoEntriesNoWork) {
  // With no entries the phase returns at once, before the shell would be told.
  EXPECT_STREQ(Register({}, true).c_str(), "");
  EXPECT_STREQ(run_.FailureReport.c_str(), "");
}

}  // namespace
}  // namespace qelu
