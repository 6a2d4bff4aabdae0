/*
 * Tests RunUninstaller through the UninstallerTestBase fixture. Each test writes an Uninstall key
 * (WriteKey, with flags and values) and often an Uninstall.DAT (WriteUninstallData) for a scratch
 * install directory, then calls Uninstall. It then checks the boxes the recording UI collected,
 * what stays on disk and in the registry, and how the data file was rewritten. Scripted box
 * answers go in ui_.Ui.Answers and are consumed in order.
 */
#include "uninstall/uninstaller_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "actions/shared_files_win32.h"
#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "desktop/directory_variables_win32.h"
#include "uninstall/uninstall_opening_win32.h"
#include "uninstall/uninstaller_test_support_win32.h"

namespace qelu {
namespace {

// The caption and text pairs that Boxes() is compared with for a confirmed, completed run.
constexpr char kConfirmCaption[] = "Uninstall";
constexpr char kConfirmText[] = "Remove the product and all of its components?";
const std::pair<std::string, std::string> kConfirm{kConfirmCaption, kConfirmText};
const std::pair<std::string, std::string> kComplete{"Uninstall Complete",
                                                    "The product was removed."};

class UninstallerTest : public UninstallerTestBase, public ::testing::Test {
 protected:
  // Follows install_dir_ as it stands at the call, so a test that reassigns install_dir_ changes
  // it.
  String In(const char* relative) const { return JoinPath(install_dir_, relative); }
  // An ASSERT inside a helper returns only from the helper; the calling test goes on after the
  // recorded failure.
  static void Put(const String& path) { ASSERT_TRUE(WriteRaw(path, "content")) << Std(path); }
  static void MakeDirectory(const String& path) { ASSERT_TRUE(CreateDirectoryChain(path)); }
};

// With HasKey false no key is written, which gives the "not installed" refusal; Text may hold
// "<key>", replaced by the key's name before comparing.
struct OpeningCase {
  bool HasKey;
  const char* DisplayName;
  const char* Caption;
  std::string Text;
};

class UninstallerOpeningTest : public UninstallerTest,
                               public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(UninstallerOpeningTest, RefusesWithItsBox) {
  const OpeningCase& c = GetParam();
  if (c.HasKey) {
    // A key with an empty InstallLocation is refused as corrupt, per the cases below.
    WriteKey(0, {{"DisplayName", TextValue(c.DisplayName)}, {"InstallLocation", TextValue("")}});
  }
  const std::string key_name = Std(key_name_);
  std::string text = c.Text;
  // Replaces each five-character "<key>"; with key name K, "No product named '<key>'" becomes "No
  // product named 'K'".
  for (size_t at; (at = text.find("<key>")) != std::string::npos;) text.replace(at, 5, key_name);
  EXPECT_FALSE(Uninstall());
  // Only the error box is shown: the refusal comes before any confirmation.
  ASSERT_EQ(ui_.Ui.Boxes.size(), 1u);
  EXPECT_EQ(ui_.Ui.Boxes[0].Caption, c.Caption);
  EXPECT_EQ(ui_.Ui.Boxes[0].Text, text);
  EXPECT_EQ(ui_.Ui.Boxes[0].Flags, static_cast<UINT>(MB_ICONERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, UninstallerOpeningTest,
    ::testing::Values(
        OpeningCase{false, "", "Error", "No product named '<key>' is installed."},
        OpeningCase{true, "Shown Name", "Error",
                    "The uninstall information for Shown Name is corrupt.\r\n\r\n"
                    "The uninstallation cannot be performed."},
        // A blank display name gives the key's name.
        OpeningCase{true, "", "Error",
                    "The uninstall information for <key> is corrupt.\r\n\r\n"
                    "The uninstallation cannot be performed."}));

TEST_F(UninstallerTest, AutomaticModeShowsNoRefusal) {
  // No key is written, so the run still refuses and returns false, but automatic mode shows no
  // box.
  run_.AutomaticMode = true;
  EXPECT_FALSE(Uninstall());
  EXPECT_TRUE(ui_.Ui.Boxes.empty());
}

TEST_F(UninstallerTest, RemovesFilesAndDirectoriesDeepestFirstUpToTheInstallDir) {
  for (const char* directory : {"Sub\\Deeper", "Sub\\Other"}) MakeDirectory(In(directory));
  // Install.LOG is not listed in the data, yet it is expected to go, as is Uninstall.DAT itself.
  for (const char* file : {"a.txt", "Sub\\b.txt", "Sub\\Deeper\\c.txt", "Install.LOG"}) {
    Put(In(file));
  }
  // Created by the installation outside the product's folder: it goes, its parent stays.
  const String outside = scratch_ / "Outside\\Leaf";
  MakeDirectory(outside);
  WriteKey(0);
  // A plain line names a file and a "~" line names a directory, each directory listed before what
  // it holds. The listed missing.txt does not exist and must not stop a complete result.
  WriteUninstallData(Std(In("a.txt")) + "\r\n~" + Std(In("Sub")) + "\r\n" + Std(In("Sub\\b.txt")) +
                     "\r\n~" + Std(In("Sub\\Other")) + "\r\n~" + Std(In("Sub\\Deeper")) + "\r\n" +
                     Std(In("Sub\\Deeper\\c.txt")) + "\r\n" + Std(In("missing.txt")) + "\r\n~" +
                     Std(outside) + "\r\n");

  EXPECT_TRUE(Uninstall());
  EXPECT_EQ(Boxes(), (std::vector<std::pair<std::string, std::string>>{kConfirm, kComplete}));
  // The confirmation is a yes/no question; the final box is informational.
  EXPECT_EQ(ui_.Ui.Boxes[0].Flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(ui_.Ui.Boxes[1].Flags, static_cast<UINT>(MB_ICONINFORMATION));
  for (const char* gone : {"a.txt", "Sub", "Install.LOG", "Uninstall.DAT"}) {
    EXPECT_EQ(FileAttributes(In(gone)), INVALID_FILE_ATTRIBUTES) << gone;
  }
  // The install directory itself is not listed and the whole-directory flag is not set, so it
  // stays.
  EXPECT_TRUE(DirectoryExists(install_dir_));
  EXPECT_FALSE(DirectoryExists(outside));
  EXPECT_TRUE(DirectoryExists(scratch_ / "Outside"));
  EXPECT_FALSE(KeyStays());
}

TEST_F(UninstallerTest, AFileInUseStaysListedAndKeepsTheKey) {
  Put(In("busy.txt"));
  Put(In("free.txt"));
  // UninstallBatch1 is expected to be gone afterwards even though the run stays unfinished.
  WriteKey(0, {{"ProductFonts", TextValue("")}, {"UninstallBatch1", TextValue("rem nothing")}});
  WriteUninstallData(Std(In("free.txt")) + "\r\n" + Std(In("busy.txt")) + "\r\n");
  {
    // Share mode 0 holds busy.txt open exclusively, so its deletion fails; the block closes the
    // handle before the second run.
    const UniqueFileHandle busy(CreateFileA(In("busy.txt").c_str(), GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(busy);
    EXPECT_FALSE(Uninstall());
  }
  const std::string failure = "Unable to delete: " + Std(In("busy.txt")) + "\r\n";
  EXPECT_EQ(Boxes(), (std::vector<std::pair<std::string, std::string>>{
                         kConfirm, {"Warning", "Some parts were not removed:\r\n\r\n" + failure}}));
  EXPECT_EQ(ui_.Ui.Boxes[1].Flags, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_TRUE(KeyStays());
  EXPECT_EQ(KeyText("UninstallBatch1"), "<missing>");
  const std::string data = ReadRaw(DataPath());
  // The rewritten data keeps only what remains, ahead of a [Strings] section that also holds the
  // failure text.
  EXPECT_EQ(data.substr(0, data.find("\r\n\r\n[Strings]\r\n")), Std(In("busy.txt")) + "\r\n");
  EXPECT_NE(data.find("~58\r\nUnable to delete:\r\n"), std::string::npos);

  // A second run has only that file left to remove.
  ui_.Ui.Boxes.clear();
  // The second run reads the rewritten data, so only busy.txt is left to delete and the run
  // completes.
  EXPECT_TRUE(Uninstall());
  EXPECT_EQ(Boxes(), (std::vector<std::pair<std::string, std::string>>{kConfirm, kComplete}));
  EXPECT_EQ(FileAttributes(In("busy.txt")), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(KeyStays());
}

// The folders the installation made above its directory are listed with the directories; they
// go to the self-removal, and stay listed while something else stays.
TEST_F(UninstallerTest, TheFoldersMadeAboveTheInstallDirOutliveAnUnfinishedRun) {
  // The install directory's parent, listed with "~", counts as a folder made above InstallDir.
  const String made = DirectoryPart(install_dir_);
  Put(In("busy.txt"));
  WriteKey(0);
  WriteUninstallData("~" + Std(made) + "\r\n~" + Std(In("Sub")) + "\r\n" + Std(In("busy.txt")) +
                     "\r\n");
  UninstalledProduct product;
  {
    const UniqueFileHandle busy(CreateFileA(In("busy.txt").c_str(), GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(busy);
    EXPECT_FALSE(Uninstall(product));
  }
  // MadeParents is filled even when the run ends unfinished.
  ASSERT_EQ(product.MadeParents.Count(), 1);
  EXPECT_EQ(Std(product.MadeParents[0]), Std(made));
  const std::string data = ReadRaw(DataPath());
  // The nonexistent Sub entry is dropped; busy.txt stays listed and comes before the made parent.
  EXPECT_EQ(data.substr(0, data.find("\r\n\r\n[Strings]\r\n")),
            Std(In("busy.txt")) + "\r\n~" + Std(made) + "\r\n");

  UninstalledProduct second;
  EXPECT_TRUE(Uninstall(second));
  ASSERT_EQ(second.MadeParents.Count(), 1);
  // The made parent is read back from the rewritten data and reported again.
  EXPECT_EQ(Std(second.MadeParents[0]), Std(made));
}

TEST_F(UninstallerTest, AutomaticModeAsksNothing) {
  Put(In("a.txt"));
  // With this key flag, neither the confirmation nor the completion box is shown.
  WriteKey(kFlagAutomaticUninstall);
  WriteUninstallData(Std(In("a.txt")) + "\r\n");
  EXPECT_TRUE(Uninstall());
  EXPECT_TRUE(ui_.Ui.Boxes.empty());
  EXPECT_FALSE(FileExists(In("a.txt")));
}

TEST_F(UninstallerTest, WithoutUninstallDataTheRegistryStepsStillRun) {
  // ProductRegistry names the product's key, here the same name as the Uninstall key; it is opened
  // first so that it exists.
  WriteKey(0, {{"ProductRegistry", TextValue(Std(key_name_).c_str())}});
  RegistryKey product;
  ASSERT_NE(product.OpenProductKey(key_name_.c_str(), false, 0), RegistryOpenResult::kFailed);
  product.CloseAll();
  EXPECT_TRUE(Uninstall());
  // Every text comes from the missing file, so the boxes are empty.
  EXPECT_EQ(Boxes(), (std::vector<std::pair<std::string, std::string>>{{"", ""}, {"", ""}}));
  EXPECT_FALSE(RegistryKey::ProductKeyExists(key_name_.c_str(), false));
  EXPECT_FALSE(KeyStays());
}

TEST_F(UninstallerTest, ProductKeysGoWithTheParentsTheyLeaveEmpty) {
  // The process id keeps concurrent runs' keys apart.
  const std::string maker = "QELU Test Maker " + std::to_string(GetCurrentProcessId());
  const std::string product = maker + "\\Product";
  // Product\Settings is created under both roots, so removal must handle a product key that has
  // subkeys.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    RegistryKey key;
    ASSERT_NE(key.OpenOrCreate(root, ("Software\\" + product + "\\Settings").c_str(), 0),
              RegistryOpenResult::kFailed);
  }
  // Another product of the same maker keeps the maker's key for the current user.
  RegistryKey other;
  ASSERT_NE(other.OpenOrCreate(HKEY_CURRENT_USER, ("Software\\" + maker + "\\Other").c_str(), 0),
            RegistryOpenResult::kFailed);
  other.CloseAll();
  WriteKey(0, {{"ProductRegistry", TextValue(product.c_str())}});
  WriteUninstallData("");

  EXPECT_TRUE(Uninstall());
  // Under HKLM the maker key held only the product, so it goes too; under HKCU the sibling Other
  // keeps it.
  EXPECT_FALSE(RegistryKey::KeyExists(HKEY_LOCAL_MACHINE, ("Software\\" + maker).c_str()));
  EXPECT_FALSE(RegistryKey::KeyExists(HKEY_CURRENT_USER, ("Software\\" + product).c_str()));
  EXPECT_TRUE(RegistryKey::KeyExists(HKEY_CURRENT_USER, ("Software\\" + maker + "\\Other").c_str()));
  (void)RegistryKey::DeleteKeyByPath(HKEY_CURRENT_USER, String("Software\\") + maker.c_str(), 0);
}

TEST_F(UninstallerTest, TheStartMenuFolderGoesButNeverTheProgramsFolder) {
  const String programs = SystemDirectoryVariables().SMProgramsDir();
  const std::string folder = "QELU Test " + std::to_string(GetCurrentProcessId());
  const String inner = JoinPath(programs, (folder + "\\Inner").c_str());
  MakeDirectory(inner);
  // The programs folder is left empty by the removal when it held nothing else.
  const bool programs_held_only_ours = [&] {
    WIN32_FIND_DATAA entry;
    const UniqueFindHandle find(FindFirstFileA(JoinPath(programs, "*").c_str(), &entry));
    int others = 0;
    if (find) {
      do {
        const std::string name = entry.cFileName;
        if (name != "." && name != ".." && name != folder) ++others;
      } while (FindNextFileA(find.Get(), &entry));
    }
    return others == 0;
  }();
  // The value is relative to the programs folder; both Inner and the folder above it are expected
  // to go.
  WriteKey(0, {{"ProductStartMenu", TextValue((folder + "\\Inner").c_str())}});
  WriteUninstallData("");

  EXPECT_TRUE(Uninstall());
  EXPECT_FALSE(DirectoryExists(JoinPath(programs, folder.c_str())));
  EXPECT_TRUE(DirectoryExists(programs)) << "programs folder held only ours: "
                                         << programs_held_only_ours;
}

TEST_F(UninstallerTest, WholeInstallDirGoesWhenItIsTheProductsFolder) {
  // Nothing here is listed in the data; only the whole-directory flag removes it.
  MakeDirectory(In("Unlisted\\Deep"));
  Put(In("Unlisted\\Deep\\file.txt"));
  WriteKey(kFlagUninstallWholeInstallDir);
  WriteUninstallData("");
  EXPECT_TRUE(Uninstall());
  EXPECT_FALSE(DirectoryExists(install_dir_));
}

TEST_F(UninstallerTest, WholeInstallDirNeverTakesASpecialFolder) {
  // A start-menu folder of the system, spelled with a trailing backslash in other letter case.
  String programs = SystemDirectoryVariables().SMProgramsDir();
  // A file of our own inside the programs folder shows whether the folder's contents were touched.
  const String marker = JoinPath(programs, "QELU keep marker.txt");
  Put(marker);
  // Uppercasing and a trailing backslash check that the special-folder match ignores letter case
  // and a trailing separator.
  programs.Uppercase();
  install_dir_ = programs + String("\\");
  WriteKey(kFlagUninstallWholeInstallDir);
  // Refusing to remove the special folder still counts as a complete run.
  EXPECT_TRUE(Uninstall());
  EXPECT_TRUE(FileExists(marker));
  DeleteFileA(marker.c_str());
}

TEST_F(UninstallerTest, EachFontIsAskedAboutWhenTheProductSaysSo) {
  const String fonts = SystemDirectoryVariables().FontDir();
  const std::string serial = std::to_string(GetCurrentProcessId());
  const std::string kept = "qelukept" + serial + ".ttf", removed = "qelugone" + serial + ".ttf";
  for (const std::string& file : {kept, removed}) Put(JoinPath(fonts, file.c_str()));
  WriteKey(
      kFlagAskBeforeEachFont,
      {{"ProductFonts",
        TextValue(("\"Qelu Kept\" \"" + kept + "\" \"Qelu Gone\" \"" + removed + "\" ").c_str())}});
  WriteUninstallData("");
  // Consumed in order: yes to the confirmation, no to Qelu Kept, yes to Qelu Gone.
  ui_.Ui.Answers = {IDYES, IDNO, IDYES};

  EXPECT_TRUE(Uninstall());
  EXPECT_EQ(Boxes(), (std::vector<std::pair<std::string, std::string>>{
                         kConfirm,
                         {"Fonts", "Remove the font Qelu Kept?"},
                         {"Fonts", "Remove the font Qelu Gone?"},
                         kComplete}));
  EXPECT_TRUE(FileExists(JoinPath(fonts, kept.c_str())));
  EXPECT_FALSE(FileExists(JoinPath(fonts, removed.c_str())));
  // Deletes the kept font file so that no test file stays in the system fonts folder.
  DeleteFileA(JoinPath(fonts, kept.c_str()).c_str());
}

}  // namespace
}  // namespace qelu
