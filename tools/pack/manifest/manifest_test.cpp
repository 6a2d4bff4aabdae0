/*
 * Checks how ReadManifest turns manifest JSON into a PackProduct, and how WriteManifest prints one
 * back. Each test parses a JSON text against a temporary folder from TestFiles, so relative
 * "source" and "file" paths resolve there. It then either expects a ManifestError whose message
 * starts with the JSON path of the offending field, or it inspects the resulting ArchiveSettings
 * and file records. The error tests check message prefixes only, so the wording after a prefix can
 * change without breaking a case. The round-trip test prints a product, reads the printed text,
 * and requires a second print to match the first.
 */
#include "tools/pack/manifest/manifest.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tools/pack/manifest/default_strings.h"
#include "tools/pack/manifest/manifest_fields.h"
#include "tools/pack/testing/test_files.h"

namespace qelu::pack {
namespace {

// Every test starts with an "app.exe" in the temporary folder, so entries may name it as a source
// without writing it themselves.
class ManifestTest : public ::testing::Test {
 protected:
  void SetUp() override { files_.Write("app.exe", "MZ not really"); }
  // Reads the manifest with the fixture's folder as the base for relative paths.
  PackProduct Read(const std::string& text) {
    return ReadManifest(Json::parse(text), files_.Dir());
  }
  TestFiles files_;
};

// Each case is a whole manifest with one mistake, and its expected text is only the start of the
// message. For example, "$.product.name: the text holds" matches whatever detail follows it.
TEST_F(ManifestTest, ErrorsNameTheFieldByItsJsonPath) {
  struct Case {
    const char* Manifest;
    const char* Error;
  };
  const Case cases[] = {
      {R"({})", "$.product: is required"},
      {R"({"product": {"name": ""}})", "$.product.name: must not be empty"},
      {R"({"product": {"name": "P", "nmae": "x"}})", "$.product.nmae: unknown field"},
      {R"({"product": {"name": 5}})", "$.product.name: expected a text"},
      {R"({"product": {"name": "\u4e2d"}})", "$.product.name: the text holds"},
      {R"({"product": {"name": "P"}, "options": {"automatic": 1}})",
       "$.options.automatic: expected true or false"},
      {R"({"product": {"name": "P"}, "options": {"automatik": true}})",
       "$.options.automatik: unknown field"},
      {R"({"product": {"name": "P"}, "progress": {"step_delay": 10000}})",
       "$.progress.step_delay: must be from 0 to 9999"},
      {R"({"product": {"name": "P"}, "progress": {"position": "left"}})",
       "$.progress.position: unknown value \"left\""},
      {R"({"product": {"name": "P"}, "progress": {"position": 3}})",
       "$.progress.position: write \"top_right\" by name"},
      {R"({"product": {"name": "P"}, "background": {"top_color": "red"}})",
       "$.background.top_color: expected a colour"},
      {R"({"product": {"name": "P"}, "background": {"bitmap_size": 101}})",
       "$.background.bitmap_size: must be from 0 to 100"},
      {R"({"product": {"name": "P"}, "background": {"bitmap": {"file": "missing.bmp"}}})",
       "$.background.bitmap.file: cannot read"},
      {R"({"product": {"name": "P"}, "background": {"bitmap": {"hex": "424d00"}}})",
       "$.background.bitmap: not a .bmp file"},
      {R"({"product": {"name": "P"}, "license": ["a", {"hex": "4"}]})",
       "$.license[1].hex: expected pairs"},
      {R"({"product": {"name": "P"}, "product2": {}})", "$.product2: unknown field"},
      {R"({"product": {"name": "P", "excluded_systems": ["win95", "amiga"]}})",
       "$.product.excluded_systems[1]: unknown name \"amiga\""},
      {R"({"product": {"name": "P"}, "uninstall": {"patch": {"offset": 64, "hex": "00"}}})",
       "$.uninstall.patch: needs the option \"uninstall\""},
      {R"({"product": {"name": "P"}, "data": {"volume_base_name": "  "}})",
       "$.data.volume_base_name: must not be empty or blank"},
      {R"({"product": {"name": "P"}, "strings": {"languages": [{"name": "English",
          "texts": {"013": "x"}}]}})",
       "$.strings.languages[0].texts.013: a string id is a number"},
      {R"({"product": {"name": "P"}, "strings": {"languages": []}})",
       "$.strings.languages: 1 to 100 languages"},
      {R"({"product": {"name": "P"}, "deletions": [{"files": "~~THE END~~"}]})",
       "$.deletions[0].files: this text ends the list"},
      {R"({"product": {"name": "P"}, "files": [{"name": "x"}]})", "$.files[0].source: is required"},
      {R"({"product": {"name": "P"}, "files": [{"source": "nope.dll"}]})",
       "$.files[0].source: cannot read"},
      {R"({"product": {"name": "P"}, "files": [{"source": "app.exe", "destination": "windir"}]})",
       "$.files[0].destination: unknown value"},
      {R"({"product": {"name": "P"}, "files": [{"source": "app.exe", "version": "1.0"}]})",
       "$.files[0].version: not used for this destination; write \"shortcut_name\""},
      {R"({"product": {"name": "P"}, "files": [{"source": "app.exe", "shortcut_icon": "a.ico"}]})",
       "$.files[0].shortcut_icon: needs \"desktop_shortcut\""},
      {R"({"product": {"name": "P"}, "files": [{"source": "app.exe", "time": "2024-13-01"}]})",
       "$.files[0].time: not a calendar date"},
      {R"({"product": {"name": "P"}, "files": [{"source": "app.exe", "attributes": ["hiden"]}]})",
       "$.files[0].attributes[0]: unknown name"},
  };
  // A case that reads without throwing is recorded as a failure and the loop goes on, so one run
  // reports every accepted manifest; any exception other than ManifestError ends the test.
  for (const Case& c : cases) {
    try {
      Read(c.Manifest);
      ADD_FAILURE() << "accepted: " << c.Manifest;
    } catch (const ManifestError& e) {
      // rfind starting at position 0 can only match at the very start, so it returns 0 exactly
      // when the message begins with the expected prefix and npos otherwise.
      EXPECT_EQ(std::string(e.what()).rfind(c.Error, 0), 0u)
          << "manifest " << c.Manifest << "\n gave: " << e.what() << "\n expected: " << c.Error;
    }
  }
}

// The installer joins a file's name to its destination folder as it is: a name that would put the
// file elsewhere is refused at the field that made it, wherever the name came from.
TEST_F(ManifestTest, NamesThatLeaveTheDestinationFolderAreRefused) {
  // These files on disk have names that would leave the destination folder, for cases where the
  // packed name comes from the source rather than from "name".
  files_.Write("tree/.../deep.txt", "a folder that Windows reads as \"..\"");
  files_.Write("tree/ok.txt", "ok");
  files_.Write("odd/..\\..\\up.txt", "a backslash in a file name on the packing machine");
  files_.Write("dots/...", "a file that Windows reads as \"..\"");
  struct Case {
    const char* Entry;
    const char* Error;
  };
  // For a folder or pattern source, the quoted name is the name prefix joined to the path found
  // below the source. For example, "app" and "...\deep.txt" give "app\...\deep.txt".
  const Case cases[] = {
      {R"({"source": "app.exe", "name": "..\\..\\Windows\\x.exe"})",
       R"($.files[0].name: "..\..\Windows\x.exe" has a ".." part)"},
      {R"({"source": "app.exe", "name": "bin\\..\\..\\x.exe"})", R"($.files[0].name: "bin\)"},
      {R"({"source": "app.exe", "name": "...\\x.exe"})", R"($.files[0].name: "...\x.exe" has)"},
      {R"({"source": "app.exe", "name": ".. \\x.exe"})", R"($.files[0].name: ".. \x.exe" has)"},
      {R"({"source": "app.exe", "name": "bin/../../x.exe"})", R"($.files[0].name: "bin/)"},
      {R"({"source": "app.exe", "name": "bin\\.."})", R"($.files[0].name: "bin\.." has)"},
      {R"({"source": "app.exe", "name": "C:\\Windows\\x.exe"})",
       R"($.files[0].name: "C:\Windows\x.exe" names a drive)"},
      {R"({"source": "app.exe", "name": "c:x.exe"})", R"($.files[0].name: "c:x.exe" names a)"},
      {R"({"source": "app.exe", "name": "\\Windows\\x.exe"})",
       R"($.files[0].name: "\Windows\x.exe" starts with a backslash)"},
      {R"({"source": "app.exe", "name": "\\\\server\\share\\x.exe"})",
       R"($.files[0].name: "\\server\share\x.exe" starts with)"},
      {R"({"source": "app.exe", "name": "/etc/x"})", R"($.files[0].name: "/etc/x" starts with)"},
      {R"({"source": "app.exe", "to_uninstall_dir": true, "name": "..\\x.exe"})",
       R"($.files[0].name: "..\x.exe" has)"},
      {R"({"source": "app.exe", "destination": "system", "name": "..\\x.dll"})",
       R"($.files[0].name: "..\x.dll" has)"},
      // Without a backslash "install_as" is a new name for the file in its folder.
      {R"({"source": "app.exe", "install_as": ".."})", R"($.files[0].install_as: ".." has)"},
      {R"({"source": "app.exe", "install_as": "../../Windows/x.exe"})",
       R"($.files[0].install_as: "../../Windows/x.exe" has a ".." part)"},
      {R"({"source": "app.exe", "install_as": "D:x.exe"})",
       R"($.files[0].install_as: "D:x.exe" names a drive)"},
      {R"({"source": "app.exe", "install_as": "/x.exe"})",
       R"($.files[0].install_as: "/x.exe" starts with)"},
      // The name of the file on disk, when the entry gives none.
      {R"({"source": "dots/..."})", R"($.files[0].source: "..." has a ".." part)"},
      // A folder or a pattern: its prefix, and the paths found below it.
      {R"({"source": "tree", "name": "..\\up"})", R"($.files[0].name: "..\up" has)"},
      {R"({"source": "tree/*.txt", "name": "C:"})", R"($.files[0].name: "C:" names a drive)"},
      {R"({"source": "tree", "recursive": true})", R"($.files[0].source: "...\deep.txt" has)"},
      {R"({"source": "tree/**/*.txt", "name": "app"})",
       R"($.files[0].source: "app\...\deep.txt" has)"},
      {R"({"source": "odd"})", R"($.files[0].source: "..\..\up.txt" has)"},
  };
  // Each entry becomes files[0] of an otherwise minimal manifest, so every error path starts with
  // "$.files[0]".
  for (const Case& c : cases) {
    const std::string manifest =
        std::string(R"({"product": {"name": "P"}, "files": [)") + c.Entry + "]}";
    try {
      Read(manifest);
      ADD_FAILURE() << "accepted: " << c.Entry;
    } catch (const ManifestError& e) {
      const std::string error = e.what();
      EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.Entry << "\n gave: " << error;
      // The error tells the author how to install into another folder.
      EXPECT_NE(error.find("\"install_as\""), std::string::npos) << error;
    }
  }
}

// Only a part made wholly of dots and spaces, with two or more dots, climbs out of the folder. So
// "..app\.\x..\app.exe" is kept: none of its parts "..app", ".", "x.." and "app.exe" meets that
// test.
TEST_F(ManifestTest, NamesBelowTheDestinationFolderAndExplicitPathsAreKept) {
  files_.Write("tree/sub/x.txt", "x");
  const struct {
    const char* Entry;
    const char* FileName;
    const char* DestinationOverride;
  } cases[] = {
      {R"({"source": "app.exe", "name": "dots..in..name"})", "dots..in..name", ""},
      {R"({"source": "app.exe", "name": "..app\\.\\x..\\app.exe"})", "..app\\.\\x..\\app.exe", ""},
      {R"({"source": "app.exe", "install_as": "notes.exe"})", "app.exe", "notes.exe"},
      // A path in "install_as" is where the author wants the file, wherever that is.
      {R"({"source": "app.exe", "install_as": "%WinDir%\\app.exe"})", "app.exe",
       "%WinDir%\\app.exe"},
      {R"({"source": "app.exe", "install_as": "..\\Other\\"})", "app.exe", "..\\Other\\"},
      {R"({"source": "tree", "recursive": true, "name": "a..b\\"})", "a..b\\sub\\x.txt", ""},
  };
  // In every install_as case, FileName keeps the source's name "app.exe" and the text goes
  // unchanged into DestinationOverride. The recursive case joins the prefix "a..b\" to
  // "sub\x.txt".
  for (const auto& c : cases) {
    const PackProduct product =
        Read(std::string(R"({"product": {"name": "P"}, "files": [)") + c.Entry + "]}");
    ASSERT_EQ(product.Files.size(), 1u) << c.Entry;
    EXPECT_EQ(product.Files[0].Record.FileName, c.FileName) << c.Entry;
    EXPECT_EQ(product.Files[0].Record.DestinationOverride, c.DestinationOverride) << c.Entry;
  }
}

// A manifest with only the product name is completed with defaults: the taskbar text copies the
// name, compressed data is the only product flag, a volume base name is filled in, and one English
// language holds the default table.
TEST_F(ManifestTest, AMinimalManifestGetsTheCompleteEnglishTable) {
  const PackProduct product = Read(R"({"product": {"name": "Tiny"}})");
  const ArchiveSettings& s = product.Settings;
  EXPECT_EQ(s.ProductName, "Tiny");
  EXPECT_EQ(s.TaskbarText, "Tiny");
  EXPECT_EQ(s.ProductFlags, kFlagCompressedData);
  EXPECT_EQ(s.SettingsEndMarker, kSettingsEndMarker);
  EXPECT_FALSE(s.VolumeBaseName.IsBlank());
  ASSERT_EQ(s.Strings.LanguageNames.Count(), 1);
  EXPECT_EQ(s.Strings.LanguageNames[0], "English");
  const std::vector<std::string>& defaults = DefaultEnglishStrings();
  ASSERT_EQ(s.Strings.StringCount, static_cast<int>(defaults.size()));
  // The default table has 77 entries, ids 0 to 76.
  EXPECT_EQ(defaults.size(), 77u);  // ids 0 to 76 are looked up
  for (int id = 0; id < s.Strings.StringCount; ++id) {
    EXPECT_EQ(s.Strings.Texts[id], defaults[id].c_str());
    // Exactly ids 60, 63 and 64 are empty among the defaults, so any change to the default list
    // shows up here.
    EXPECT_EQ(defaults[id].empty(), id == 60 || id == 63 || id == 64) << id;
  }
}

// A language that gives some ids keeps the defaults for the rest, and an id beyond the default
// table widens the table for every language.
TEST_F(ManifestTest, LanguagesTakeTheDefaultsForWhatTheyLeaveOut) {
  const PackProduct product = Read(R"({"product": {"name": "P"}, "strings": {"languages": [
      {"name": "Deutsch", "texts": {"48": "&Weiter >", "90": "extra"}},
      {"name": "English", "texts": {"0": "line one\nline two"}}]}})");
  const StringTable& t = product.Settings.Strings;
  ASSERT_EQ(t.LanguageNames.Count(), 2);
  // The highest id given is 90, so the table holds ids 0 to 90, which is 91 in all.
  EXPECT_EQ(t.StringCount, 91);
  // Entry takes the string id first, then the language index in manifest order: 0 is "Deutsch" and
  // 1 is "English".
  EXPECT_EQ(*t.Entry(48, 0), "&Weiter >");
  EXPECT_EQ(*t.Entry(48, 1), "&Next >");
  // A "\n" in a manifest text is stored as "\r\n".
  EXPECT_EQ(*t.Entry(0, 1), "line one\r\nline two");
  EXPECT_EQ(*t.Entry(90, 0), "extra");
  // English gives no id 90 and the defaults stop at 76, so English gets an empty text there.
  EXPECT_EQ(*t.Entry(90, 1), "");
}

TEST_F(ManifestTest, FilesResolveAgainstTheManifestFolderAndOptionsGoByName) {
  files_.Write("sub/readme.txt", "line 1\nline 2\n");
  const PackProduct product = Read(R"({
      "product": {"name": "P", "master_product": "Suite", "excluded_systems": ["win95", "nt4"]},
      "options": {"uninstall": true, "automatic": true, "compress_data": false,
                  "check_stub_checksum": true},
      "license": [{"file": "sub/readme.txt"}],
      "background": {"top_color": "#102030"},
      "files": [{"source": "sub/readme.txt", "name": "docs\\readme.txt",
                 "destination": "install_dir_versioned", "install": "if_missing",
                 "permanent": true, "attributes": ["read_only", "hidden"],
                 "time": "2021-02-03 04:05:06"}]})");
  const ArchiveSettings& s = product.Settings;
  // Setting compress_data to false leaves kFlagCompressedData out, and naming a master product
  // sets kFlagMasterProduct without an option of its own.
  EXPECT_EQ(s.ProductFlags,
            kFlagUninstall | kFlagAutomatic | kFlagTestStubChecksum | kFlagMasterProduct);
  EXPECT_EQ(s.MasterProductName, "Suite");
  // The two excluded system names become their bits OR'd together.
  EXPECT_EQ(s.ExcludedSystems, 4u | 64u);
  // "#RRGGBB" is stored with red in the low byte, so "#102030" becomes 0x302010.
  EXPECT_EQ(s.TopColor, 0x302010u);
  // License pages turn their line ends into CRLF, while the packed file contents below keep their
  // "\n".
  EXPECT_EQ(s.LicenseTexts[0], "line 1\r\nline 2\r\n");
  ASSERT_EQ(product.Files.size(), 1u);
  const FileRecord& r = product.Files[0].Record;
  EXPECT_EQ(r.FileName, "docs\\readme.txt");
  EXPECT_EQ(r.DestinationKind, kDestinationInstallDirVersioned);
  EXPECT_EQ(r.FileFlags, kFileConditionIfMissing | kFilePermanent);
  // "read_only" and "hidden" together give 0x3.
  EXPECT_EQ(r.FileAttributes, 0x3u);
  EXPECT_EQ(r.FileTime.Year, 2021);
  EXPECT_EQ(r.FileTime.Second, 6);
  EXPECT_EQ(r.VersionText, "");  // a text file has no version resource
  EXPECT_EQ(std::string(product.Files[0].Content.begin(), product.Files[0].Content.end()),
            "line 1\nline 2\n");  // contents are packed as they are
}

// Values that qelu-pack itself never writes but an installer made elsewhere may hold: inspect's
// manifest must read back to the same settings.
TEST_F(ManifestTest, ValuesOfInstallersMadeElsewhereReadBack) {
  // Sets values that the name tables lack, then checks that printing and reading back keeps each
  // of them.
  PackProduct product = Read(R"({"product": {"name": "P"}})");
  ArchiveSettings& s = product.Settings;
  // sizeof counts the terminating zero, hence the - 1; the embedded zero bytes stay in the String
  // because its length is given. The writer prints this picture as raw stored bytes when the .bmp
  // round trip does not reproduce them.
  const char picture[] = "\x7c\0\0\0 a V5 header, which the installer leaves undrawn";
  s.BackgroundBitmap = String(picture, sizeof picture - 1);
  // Numbers that have no name in their tables are printed as plain numbers.
  s.ShortcutMode = 7;
  s.ProgressPosition = 12;
  s.StretchMode = 9;
  s.UninstallKeyValues.AddNew().ValueType = 0;
  // A negative condition is printed through uint8_t as 255, and it must still read back as -1.
  s.DeletionSpecs.AddNew().Condition = -1;
  s.DeletionSpecs[0].Specification = "x.tmp";
  const Json printed = WriteManifest(product);
  const PackProduct again = Read(printed.dump());
  const ArchiveSettings& a = again.Settings;
  EXPECT_EQ(a.BackgroundBitmap, s.BackgroundBitmap);
  EXPECT_EQ(a.ShortcutMode, 7);
  EXPECT_EQ(a.ProgressPosition, 12u);
  EXPECT_EQ(a.StretchMode, 9u);
  EXPECT_EQ(a.UninstallKeyValues[0].ValueType, 0);
  EXPECT_EQ(a.DeletionSpecs[0].Condition, -1);
  // A second print must equal the first, so writing and reading reach a fixed point for this
  // product.
  EXPECT_EQ(WriteManifest(again).dump(), printed.dump());
}

// Reads the version resource of a Windows DLL at a fixed system path, and skips when that file is
// absent. Because no "version" is given, the reader takes it from the file. Commas become dots and
// spaces are dropped, which leaves only digits and dots.
TEST(VersionResource, AFilesOwnVersionIsReadWhenNotGiven) {
  const std::filesystem::path dll = "/usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll";
  if (!std::filesystem::exists(dll)) GTEST_SKIP() << "no Windows DLL to read";
  TestFiles files;
  const PackProduct product =
      ReadManifest(Json::parse(R"({"product": {"name": "P"}, "files": [{"source": ")" +
                               dll.string() + R"(", "destination": "system"}]})"),
                   files.Dir());
  // c_str ends the copy at the first zero byte.
  const std::string version = product.Files[0].Record.VersionText.c_str();
  EXPECT_FALSE(version.empty());
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

}  // namespace
}  // namespace qelu::pack
