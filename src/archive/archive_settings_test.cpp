/*
 * Tests ReadArchiveSettings on blocks that the test writer lays out from ValidSettings, mostly
 * with one field changed. It covers a faithful round trip, the boundary and code of each range
 * test, fields present only with their flags, negative blob lengths, blocks cut short, the string
 * table's line ends and language choice, and the derived values. ReadBlock takes the header
 * checksum from the very block it reads, so each case passes the checksum test and reaches the
 * fault it was built for. Hooks stand in for the installer's environment and record when, and with
 * what, they are called.
 */
#include "archive/archive_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_codes.h"
#include "archive/test_archive_writer.h"

namespace qelu {
namespace {

using test::Bytes;
using test::SettingsBytes;
using test::ValidSettings;

// The installer size handed to the reader: an uninstaller patch offset equal to it passes, and one
// byte more fails.
constexpr int64_t kFileSize = 100000;

// The header checksum is computed from the block itself, so only a fault put into the fields can
// fail the read; an empty command_line_name keeps the archive's own product name.
ArchiveCode ReadBlock(const Bytes& block, ArchiveSettings* out, SettingsHooks* hooks = nullptr,
                      const char* command_line_name = "") {
  ArchiveHeader header;
  header.SettingsChecksum = ArchiveChecksum(block.data(), static_cast<int64_t>(block.size()));
  SettingsContext context;
  context.InstallerFileSize = kFileSize;
  context.CommandLineProductName = command_line_name;
  context.Hooks = hooks;
  return ReadArchiveSettings(block.data(), static_cast<int64_t>(block.size()), header, context,
                             out);
}

// With out null the result lands in a local that is dropped, for cases that check only the
// returned code.
ArchiveCode Read(const ArchiveSettings& s, ArchiveSettings* out = nullptr) {
  ArchiveSettings ignored;
  return ReadBlock(SettingsBytes(s), out ? out : &ignored);
}

TEST(ReadArchiveSettings, ReadsEveryFieldAsStored) {
  const ArchiveSettings s = ValidSettings();
  ArchiveSettings r;
  ASSERT_EQ(Read(s, &r), ArchiveCode::kOk);
  // The writer and the reader see the same fields: writing what was read gives the same bytes.
  EXPECT_EQ(SettingsBytes(r), SettingsBytes(s));
  EXPECT_EQ(r.ProductFlags, s.ProductFlags);
  EXPECT_EQ(r.TaskbarText, "Setup");
  EXPECT_EQ(r.ProgressPosition, 5u);
  EXPECT_EQ(r.StepDelay, 250);
  EXPECT_EQ(r.UninstallerFileTime.Year, 2024);
  EXPECT_EQ(r.UninstallerFileTime.Second, 9);
  EXPECT_EQ(r.ProductName, "Widget");
  // The bitmap is a blob read by its stored length, so all four given bytes come back.
  EXPECT_EQ(r.BackgroundBitmap, String("BM\x01\x02", 4));
  EXPECT_EQ(r.DesktopFolderIcon, "ICO");
  EXPECT_EQ(r.UnusedBytes[19], 19);
  EXPECT_EQ(r.VolumeId, 0x12345678u);
  EXPECT_EQ(r.UninstallerPatchOffset, 100u);
  EXPECT_EQ(r.UninstallerPatch, "abc");
  ASSERT_EQ(r.DeletionSpecs.Count(), 1);
  // Condition is stored in one byte: the writer turns -3 into 253 and the reader gives back -3.
  EXPECT_EQ(r.DeletionSpecs[0].Condition, -3);
  ASSERT_EQ(r.FileAssociations.Count(), 1);
  EXPECT_EQ(r.FileAssociations[0].IconPath, "%InstallDir%\\widget.exe,0");
  ASSERT_EQ(r.ShortcutSpecs.Count(), 1);
  EXPECT_TRUE(r.ShortcutSpecs[0].OnDesktop);
  EXPECT_FALSE(r.ShortcutSpecs[0].InStartMenu);
  EXPECT_TRUE(r.ShortcutSpecs[0].KeepOnUninstall);
  EXPECT_TRUE(r.ShortcutSpecs[0].ExpandTarget);
  EXPECT_EQ(r.UninstallKeyValues[0].ValueData, "http://example.com");
  // Three strings, so Entry returns null for string index 3.
  EXPECT_EQ(r.Strings.StringCount, 3);
  EXPECT_EQ(*r.Strings.Entry(1, 0), "Install <product>?");
  EXPECT_EQ(r.Strings.Entry(3, 0), nullptr);
  EXPECT_EQ(r.SettingsEndMarker, kSettingsEndMarker);
  // Without hooks the texts stay as stored: no derived value replaces them.
  EXPECT_TRUE(r.UninstallKeyName.IsEmpty());
  // SharedDir is only derived through hooks, so it stays empty although ValidSettings carries the
  // uninstall flag.
  EXPECT_TRUE(r.SharedDir.IsEmpty());
}

// Limits are tested in pairs, the largest accepted value against the first refused one, each with
// the code its range test returns.
TEST(ReadArchiveSettings, RangeTestsAndTheirCodes) {
  struct Case {
    const char* What;
    void (*Change)(ArchiveSettings&);
    ArchiveCode Code;
  };
  const Case cases[] = {
      {"step delay 9999", [](ArchiveSettings& s) { s.StepDelay = 9999; }, ArchiveCode::kOk},
      {"step delay 10000", [](ArchiveSettings& s) { s.StepDelay = 10000; },
       ArchiveCode::kCorruptStepDelay},
      {"bitmap size 100", [](ArchiveSettings& s) { s.BitmapSize = 100; }, ArchiveCode::kOk},
      {"bitmap size 101", [](ArchiveSettings& s) { s.BitmapSize = 101; },
       ArchiveCode::kCorruptBitmapSize},
      {"20 licenses", [](ArchiveSettings& s) { s.LicenseTexts.SetSize(20); }, ArchiveCode::kOk},
      {"21 licenses", [](ArchiveSettings& s) { s.LicenseTexts.SetSize(21); },
       ArchiveCode::kCorruptLicenseCount},
      {"20 readmes", [](ArchiveSettings& s) { s.ReadmeTexts.SetSize(20); }, ArchiveCode::kOk},
      {"21 readmes", [](ArchiveSettings& s) { s.ReadmeTexts.SetSize(21); },
       ArchiveCode::kCorruptReadmeCount},
      {"empty volume name", [](ArchiveSettings& s) { s.VolumeBaseName = ""; },
       ArchiveCode::kCorruptVolumeBaseName},
      {"blank volume name", [](ArchiveSettings& s) { s.VolumeBaseName = " \t\r\n"; },
       ArchiveCode::kCorruptVolumeBaseName},
      {"patch at the file's end", [](ArchiveSettings& s) { s.UninstallerPatchOffset = kFileSize; },
       ArchiveCode::kOk},
      {"patch past the file's end",
       [](ArchiveSettings& s) { s.UninstallerPatchOffset = kFileSize + 1; },
       ArchiveCode::kCorruptPatchOffset},
      {"negative patch offset", [](ArchiveSettings& s) { s.UninstallerPatchOffset = 0x80000000; },
       ArchiveCode::kCorruptPatchOffset},
      {"1001 deletions", [](ArchiveSettings& s) { s.DeletionSpecs.SetSize(1001); },
       ArchiveCode::kOk},
      {"1002 deletions", [](ArchiveSettings& s) { s.DeletionSpecs.SetSize(1002); },
       ArchiveCode::kCorruptDeletionCount},
      {"10000 associations", [](ArchiveSettings& s) { s.FileAssociations.SetSize(10000); },
       ArchiveCode::kOk},
      {"10001 associations", [](ArchiveSettings& s) { s.FileAssociations.SetSize(10001); },
       ArchiveCode::kCorruptAssociationCount},
      {"10001 shortcuts", [](ArchiveSettings& s) { s.ShortcutSpecs.SetSize(10001); },
       ArchiveCode::kCorruptShortcutCount},
      {"10001 uninstall values", [](ArchiveSettings& s) { s.UninstallKeyValues.SetSize(10001); },
       ArchiveCode::kCorruptUninstallValueCount},
      {"no language",
       [](ArchiveSettings& s) {
         // The texts go too, so that zero languages is the only fault.
         s.Strings.LanguageNames.SetSize(0);
         s.Strings.Texts.SetSize(0);
       },
       ArchiveCode::kCorruptLanguageCount},
      {"101 languages",
       [](ArchiveSettings& s) {
         s.Strings.LanguageNames.SetSize(101);
         // ValidSettings has three strings, so there are three texts per language; 101 still fits
         // the one byte the writer stores the count in.
         s.Strings.Texts.SetSize(101 * 3);
       },
       ArchiveCode::kCorruptLanguageCount},
      {"100 languages",
       [](ArchiveSettings& s) {
         s.Strings.LanguageNames.SetSize(100);
         s.Strings.Texts.SetSize(100 * 3);
       },
       ArchiveCode::kOk},
      {"no string",
       [](ArchiveSettings& s) {
         // No string means no texts, so only StringCount is at fault.
         s.Strings.StringCount = 0;
         s.Strings.Texts.SetSize(0);
       },
       ArchiveCode::kCorruptStringCount},
      {"10001 strings",
       [](ArchiveSettings& s) {
         s.Strings.StringCount = 10001;
         s.Strings.Texts.SetSize(10001);
       },
       ArchiveCode::kCorruptStringCount},
      {"10000 strings",
       [](ArchiveSettings& s) {
         s.Strings.StringCount = 10000;
         s.Strings.Texts.SetSize(10000);
       },
       ArchiveCode::kOk},
      {"end marker", [](ArchiveSettings& s) { s.SettingsEndMarker = 0xD3E82B96; },
       ArchiveCode::kCorruptSettingsEnd},
      {"one text too few", [](ArchiveSettings& s) { s.Strings.Texts.SetSize(2); },
       ArchiveCode::kCorruptSettingsEnd},
  };
  // The last two cases keep every count in range: the marker is one below kSettingsEndMarker, or
  // two texts stand where three are counted, which shifts the bytes so that the end marker test
  // catches it.
  for (const Case& c : cases) {
    ArchiveSettings s = ValidSettings();
    c.Change(s);
    EXPECT_EQ(Read(s), c.Code) << c.What;
  }
}

// A field written only under a flag or a non-zero value must be skipped by the reader in the same
// cases, or every later field is read from the wrong place; each check reads a field after the
// optional one.
TEST(ReadArchiveSettings, OptionalFieldsFollowTheirFlags) {
  // Without the uninstall flag there is no patch field: Password is followed by the deletions.
  ArchiveSettings s = ValidSettings();
  s.ProductFlags &= ~kFlagUninstall;
  ArchiveSettings r;
  ASSERT_EQ(Read(s, &r), ArchiveCode::kOk);
  EXPECT_EQ(r.UninstallerPatchOffset, 0u);
  // This spec follows Password directly, so it reads right only if the reader skipped the patch
  // just as the writer did.
  EXPECT_EQ(r.DeletionSpecs[0].Specification, "%InstallDir%\\old.dll");
  // A patch offset of 0 carries neither length nor bytes.
  s = ValidSettings();
  // The uninstall flag is still set, so the offset of 0 is written with nothing after it.
  s.UninstallerPatchOffset = 0;
  ASSERT_EQ(Read(s, &r), ArchiveCode::kOk);
  EXPECT_TRUE(r.UninstallerPatch.IsEmpty());
  // The master product's name is there only with its flag.
  s = ValidSettings();
  s.ProductFlags |= kFlagMasterProduct;
  s.MasterProductName = "Base Suite";
  ASSERT_EQ(Read(s, &r), ArchiveCode::kOk);
  EXPECT_EQ(r.MasterProductName, "Base Suite");
  // No bitmap: the next field follows the length at once.
  s = ValidSettings();
  // An empty bitmap is written as a zero length with no bytes after it.
  s.BackgroundBitmap.Clear();
  ASSERT_EQ(Read(s, &r), ArchiveCode::kOk);
  EXPECT_TRUE(r.BackgroundBitmap.IsEmpty());
}

// A blob with a negative stored length reads as empty and consumes only its length, so later
// fields still line up; PreInstallBatch, after the icon, is the check.
TEST(ReadArchiveSettings, NegativeLengthsReadNothing) {
  ArchiveSettings s = ValidSettings();
  s.BackgroundBitmap.Clear();
  s.DesktopFolderIcon.Clear();
  s.TitleFont = "FONTMARK";
  s.DesktopFolderName = "FOLDERMARK";
  const Bytes block = SettingsBytes(s);
  const std::string text(block.begin(), block.end());
  // The bitmap's length follows the font and the two colours, the icon's the folder name.
  const size_t bitmap_length = text.find("FONTMARK") + 9 + 8;
  const size_t icon_length = text.find("FOLDERMARK") + 11;
  for (size_t at : {bitmap_length, icon_length}) {
    Bytes damaged = block;
    // FB FF FF FF is -5 as a little-endian 32-bit value; both lengths were 0 before, since the
    // blobs were cleared.
    damaged[at] = 0xFB;  // -5
    std::fill(damaged.begin() + at + 1, damaged.begin() + at + 4, 0xFF);
    ArchiveSettings r;
    EXPECT_EQ(ReadBlock(damaged, &r), ArchiveCode::kOk) << at;
    EXPECT_TRUE(r.BackgroundBitmap.IsEmpty());
    EXPECT_TRUE(r.DesktopFolderIcon.IsEmpty());
    EXPECT_EQ(r.PreInstallBatch, "echo pre");
  }
}

// EarlySettingsRead runs before the checksum test: with a checksum off by one the read fails, yet
// the hook has run once and seen the first three fields.
TEST(ReadArchiveSettings, ChecksumIsTestedAfterTheFirstThreeFields) {
  struct Recorder : SettingsHooks {
    int Calls = 0;
    uint64_t Flags = 0;
    std::string Taskbar;
    uint32_t Position = 0;
    void EarlySettingsRead(const ArchiveSettings& s) override {
      ++Calls;
      Flags = s.ProductFlags;
      Taskbar = s.TaskbarText.c_str();
      Position = s.ProgressPosition;
    }
  } hooks;
  Bytes block = SettingsBytes(ValidSettings());
  ArchiveHeader header;
  header.SettingsChecksum = ArchiveChecksum(block.data(), static_cast<int64_t>(block.size())) + 1;
  SettingsContext context;
  context.Hooks = &hooks;
  ArchiveSettings r;
  EXPECT_EQ(
      ReadArchiveSettings(block.data(), static_cast<int64_t>(block.size()), header, context, &r),
      ArchiveCode::kCorruptSettingsChecksum);
  EXPECT_EQ(hooks.Calls, 1);
  EXPECT_EQ(hooks.Flags, ValidSettings().ProductFlags);
  EXPECT_EQ(hooks.Taskbar, "Setup");
  EXPECT_EQ(hooks.Position, 5u);
}

// What the string-table hook saw: the calls, the product name and the table's first text.
struct TableRecorder : SettingsHooks {
  int Calls = 0;
  std::string ProductName;
  std::string FirstText;
  void StringTableRead(ArchiveSettings& s) override {
    ++Calls;
    ProductName = s.ProductName.c_str();
    const String* text = s.Strings.Entry(0, s.Strings.CurrentLanguage);
    FirstText = text ? text->c_str() : "<none>";
  }
};

// StringTableRead runs after the table is read and before the end marker is tested, so a wrong
// marker still hands the table out; a failed language count stops the read before the hook, and by
// hook time ProductName already holds the command-line name.
TEST(ReadArchiveSettings, TheStringTableIsHandedOutBeforeTheEndMarkerIsTested) {
  ArchiveSettings valid = ValidSettings();
  valid.Strings.Texts[0] = "Kaputt: %d";
  ArchiveSettings wrong_end = valid;
  wrong_end.SettingsEndMarker = 0;
  ArchiveSettings no_languages = valid;
  no_languages.Strings.LanguageNames.SetSize(0);
  struct Case {
    const ArchiveSettings* Settings;
    ArchiveCode Code;
    int Calls;
  } cases[] = {
      {&valid, ArchiveCode::kOk, 1},
      {&wrong_end, ArchiveCode::kCorruptSettingsEnd, 1},
      {&no_languages, ArchiveCode::kCorruptLanguageCount, 0},
  };
  for (const Case& c : cases) {
    TableRecorder hooks;
    ArchiveSettings r;
    EXPECT_EQ(ReadBlock(SettingsBytes(*c.Settings), &r, &hooks, "Named"), c.Code);
    EXPECT_EQ(hooks.Calls, c.Calls) << c.Code;
    if (c.Calls == 0) continue;
    // The command-line name has replaced the stored one before the hook runs.
    EXPECT_EQ(hooks.ProductName, "Named");
    EXPECT_EQ(hooks.FirstText, "Kaputt: %d");
  }
}

// A cut block is reported not where the bytes run out but by the first test it reaches: the
// deletion count inside the deletion list, the language count right after it, the end marker among
// the texts.
TEST(ReadArchiveSettings, BlocksCutShortAreCaughtByLaterTests) {
  ArchiveSettings s = ValidSettings();
  s.DeletionSpecs.SetSize(3);
  s.Password = "PASSMARK";
  const Bytes block = SettingsBytes(s);
  const std::string text(block.begin(), block.end());
  // PASSMARK's 8 characters plus 1, the 4-byte patch offset and length, and 3 patch bytes: the
  // deletion list starts 20 bytes after PASSMARK.
  const size_t deletions = text.find("PASSMARK") + 9 + 4 + 4 + 3;  // after the patch
  // The 11 characters of the list end plus 1: the fields after the deletion list start here.
  const size_t after_deletions = text.find("~~THE END~~") + 12;
  // English plus 1: the table's texts follow the language name.
  const size_t texts = text.find("English") + 8;
  struct Case {
    size_t Cut;
    ArchiveCode Code;
  };
  const Case cases[] = {
      {deletions - 1, ArchiveCode::kCorruptDeletionCount},
      {deletions + 5, ArchiveCode::kCorruptDeletionCount},
      {after_deletions - 3, ArchiveCode::kCorruptDeletionCount},
      {after_deletions, ArchiveCode::kCorruptLanguageCount},
      {after_deletions + 7, ArchiveCode::kCorruptLanguageCount},
      {texts + 3, ArchiveCode::kCorruptSettingsEnd},
      {block.size() - 1, ArchiveCode::kCorruptSettingsEnd},
  };
  for (const Case& c : cases) {
    const Bytes cut(block.begin(), block.begin() + c.Cut);
    ArchiveSettings r;
    EXPECT_EQ(ReadBlock(cut, &r), c.Code) << c.Cut;
  }
  // Every cut is refused, whatever the place.
  for (size_t cut = 0; cut < block.size(); ++cut) {
    const Bytes part(block.begin(), block.begin() + cut);
    ArchiveSettings r;
    EXPECT_NE(ReadBlock(part, &r), ArchiveCode::kOk) << cut;
  }
}

// Every lone \n or \r and every \r\n or \n\r pair becomes \r\n; the language picked is one named
// exactly English, here the later one, or else language 0.
TEST(ReadArchiveSettings, StringTableNormalisesLineEndsAndPicksEnglish) {
  ArchiveSettings s = ValidSettings();
  s.Strings.LanguageNames.SetSize(4);
  s.Strings.LanguageNames[0] = "Deutsch";
  s.Strings.LanguageNames[1] = "English";
  s.Strings.LanguageNames[2] = "english";
  s.Strings.LanguageNames[3] = "English";
  s.Strings.StringCount = 1;
  // One string for each of four languages, so Texts[1] is string 0 of language 1.
  s.Strings.Texts.SetSize(4);
  s.Strings.Texts[1] = "a\nb\rc\n\rd\r\ne";
  ArchiveSettings r;
  ASSERT_EQ(Read(s, &r), ArchiveCode::kOk);
  // Index 3, not 1; english at index 2 differs in case and is not taken.
  EXPECT_EQ(r.Strings.CurrentLanguage, 3);
  EXPECT_EQ(*r.Strings.Entry(0, 1), "a\r\nb\r\nc\r\nd\r\ne");
  // With no name spelled exactly English, the choice falls back to language 0.
  s.Strings.LanguageNames[1] = "ENGLISH";
  s.Strings.LanguageNames[3] = "Englisch";
  ASSERT_EQ(Read(s, &r), ArchiveCode::kOk);
  EXPECT_EQ(r.Strings.CurrentLanguage, 0);
}

// Hooks that answer with fixed directories and record what was created.
struct FakeEnvironment : SettingsHooks {
  std::vector<std::string> Created;
  String WindowsDirectory() override { return "C:\\WINDOWS"; }
  String CommonFilesDirectory() override { return "C:\\Common"; }
  String ProgramFilesDirectory() override { return "C:\\Programs"; }
  void ExpandDirectoryVariables(String& text) override {
    text.Replace("%Temp%", "C:\\Tmp", kFindIgnoreCase);
  }
  void MakeAbsolute(String& path, const String& base) override {
    // A second character of ':' marks a drive path, which is left as absolute; any other path is
    // joined to base with a backslash.
    if (path.Length() > 1 && path.c_str()[1] == ':') return;
    String absolute = base;
    absolute += '\\';
    absolute += path;
    path = absolute;
  }
  void CreateDirectoryChain(const String& path) override { Created.push_back(path.c_str()); }
};

// SharedDir comes from Common Files plus the publisher, or the product name when the publisher is
// blank, or a named absolute folder; a blank key name takes the product name; DefaultInstallDir is
// made absolute against Program Files, with <OS> replaced by the Windows directory.
TEST(ReadArchiveSettings, DerivedValues) {
  struct Case {
    const char* What;
    void (*Change)(ArchiveSettings&);
    const char* CommandLineName;
    const char* Product;
    const char* Shared;
    const char* StartMenu;
    const char* InstallDir;
    const char* Key;
  };
  const Case cases[] = {
      {"as stored", [](ArchiveSettings&) {}, "", "Widget", "C:\\Common\\Example Ltd",
       "Widget Tools", "C:\\Programs\\Widget", "Widget"},
      {"command line name", [](ArchiveSettings&) {}, "Gadget", "Gadget", "C:\\Common\\Example Ltd",
       "Widget Tools", "C:\\Programs\\Widget", "Gadget"},
      {"shared folder named", [](ArchiveSettings& s) { s.SharedDirName = "D:\\Shared"; }, "",
       "Widget", "D:\\Shared", "Widget Tools", "C:\\Programs\\Widget", "Widget"},
      {"publisher of spaces",
       [](ArchiveSettings& s) {
         // The blank publisher gives way to the product name for the shared folder, yet the empty
         // start menu entry is built from it as stored: "  \Widget".
         s.Publisher = "  ";
         s.ProductStartMenu = "";
       },
       "", "Widget", "C:\\Common\\Widget", "  \\Widget", "C:\\Programs\\Widget", "Widget"},
      {"no publisher",
       [](ArchiveSettings& s) {
         // With no publisher the start menu entry is the product name alone, and an empty install
         // directory becomes Program Files plus the product name.
         s.Publisher = "";
         s.ProductStartMenu = "";
         s.DefaultInstallDir = "";
         s.UninstallKeyName = " \t";
       },
       "", "Widget", "C:\\Common\\Widget", "Widget", "C:\\Programs\\Widget", "Widget"},
      {"no uninstall", [](ArchiveSettings& s) { s.ProductFlags &= ~kFlagUninstall; }, "", "Widget",
       "", "Widget Tools", "C:\\Programs\\Widget", "Widget"},
      {"windows directory", [](ArchiveSettings& s) { s.DefaultInstallDir = "<OS>\\%temp%\\<os>"; },
       "", "Widget", "C:\\Common\\Example Ltd", "Widget Tools", "C:\\WINDOWS\\C:\\Tmp\\C:\\WINDOWS",
       "Widget"},
      {"master", [](ArchiveSettings& s) { s.DefaultInstallDir = "<MASTER>"; }, "", "Widget",
       "C:\\Common\\Example Ltd", "Widget Tools", "<MASTER>", "Widget"},
      {"own key name", [](ArchiveSettings& s) { s.UninstallKeyName = "Widget 1.2"; }, "", "Widget",
       "C:\\Common\\Example Ltd", "Widget Tools", "C:\\Programs\\Widget", "Widget 1.2"},
  };
  for (const Case& c : cases) {
    ArchiveSettings s = ValidSettings();
    c.Change(s);
    FakeEnvironment hooks;
    ArchiveSettings r;
    ASSERT_EQ(ReadBlock(SettingsBytes(s), &r, &hooks, c.CommandLineName), ArchiveCode::kOk)
        << c.What;
    EXPECT_EQ(r.ProductName, c.Product) << c.What;
    EXPECT_EQ(r.SharedDir, c.Shared) << c.What;
    EXPECT_EQ(r.ProductStartMenu, c.StartMenu) << c.What;
    EXPECT_EQ(r.DefaultInstallDir, c.InstallDir) << c.What;
    EXPECT_EQ(r.UninstallKeyName, c.Key) << c.What;
    const std::vector<std::string> created =
        *c.Shared ? std::vector<std::string>{c.Shared} : std::vector<std::string>{};
    EXPECT_EQ(hooks.Created, created) << c.What;
  }
}

// A blank MasterProductName takes the product name, and equal top and bottom colours set
// MonoColor.
TEST(ReadArchiveSettings, MasterNameAndMonoColor) {
  ArchiveSettings s = ValidSettings();
  s.ProductFlags |= kFlagMasterProduct;
  s.MasterProductName = "  ";
  s.BottomColor = s.TopColor;
  FakeEnvironment hooks;
  ArchiveSettings r;
  ASSERT_EQ(ReadBlock(SettingsBytes(s), &r, &hooks), ArchiveCode::kOk);
  EXPECT_EQ(r.MasterProductName, "Widget");
  EXPECT_TRUE(r.MonoColor);
}

// The shared folder is made while reading, so a later fault, here 21 licence texts, fails the read
// after it exists.
TEST(ReadArchiveSettings, SharedFolderIsCreatedBeforeLaterFieldsAreTested) {
  ArchiveSettings s = ValidSettings();
  s.LicenseTexts.SetSize(21);
  FakeEnvironment hooks;
  ArchiveSettings r;
  EXPECT_EQ(ReadBlock(SettingsBytes(s), &r, &hooks), ArchiveCode::kCorruptLicenseCount);
  EXPECT_EQ(hooks.Created, std::vector<std::string>{"C:\\Common\\Example Ltd"});
}

}  // namespace
}  // namespace qelu
