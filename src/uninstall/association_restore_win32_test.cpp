/*
 * Runs a full uninstallation whose only association record is a per-process extension and document
 * type under HKEY_CLASSES_ROOT. Keys and values are prepared beforehand, and the tests check which
 * defaults came back and which keys were deleted. The fixture builds unique key names from the
 * process id and deletes both keys before and after each test.
 */
#include "uninstall/association_restore_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <string>

#include "core/registry_win32.h"
#include "core/unique_handle_win32.h"
#include "uninstall/uninstaller_test_support_win32.h"

namespace qelu {
namespace {

class AssociationRestoreTest : public UninstallerTestBase, public ::testing::Test {
 protected:
  AssociationRestoreTest() {
    const std::string serial = std::to_string(GetCurrentProcessId());
    // The process id keeps test processes running in parallel from sharing keys.
    extension_ = ".qelu" + serial;
    type_ = "QeluTest" + serial + ".Document";
    Clean();
  }
  ~AssociationRestoreTest() override { Clean(); }
  void Clean() const {
    for (const std::string& key : {extension_, type_}) {
      (void)RegistryKey::DeleteKeyByPath(HKEY_CLASSES_ROOT, key.c_str(), 0);
    }
  }
  // The key's default value, or a value of another name.
  static void Set(const std::string& path, const char* name, const char* text) {
    RegistryKey key;
    ASSERT_NE(key.OpenOrCreate(HKEY_CLASSES_ROOT, path.c_str(), 0), RegistryOpenResult::kFailed);
    ASSERT_TRUE(key.WriteText(name, text, 0));
  }
  static std::string Get(const std::string& path, const char* name) {
    RegistryKey key;
    if (key.OpenOrCreate(HKEY_CLASSES_ROOT, path.c_str(), RegOpenOnly) ==
        RegistryOpenResult::kFailed) {
      // The sentinels in angle brackets tell a missing key apart from a missing value and from an
      // empty text.
      return "<no key>";
    }
    return key.ValueExists(name) ? Std(key.ReadText(name, "", 0)) : "<missing>";
  }
  // The record as the uninstall data is expected to hold it: extension, type and verb separated by
  // ~!~ and ended by CR LF.
  std::string Record() const { return extension_ + "~!~" + type_ + "~!~open\r\n"; }
  // The uninstallation of a product whose one association is the test's.
  bool UninstallAssociation() {
    WriteKey(0);
    WriteUninstallData("", Record());
    return Uninstall();
  }
  // Default values (name "") and others, each as {key path, name, text}.
  struct Entry {
    std::string Path;
    const char* Name;
    std::string Text;
  };
  static void SetAll(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.Path, entry.Name, entry.Text.c_str());
  }

  std::string extension_;
  std::string type_;
};

// The value name that BackupValueName builds for a product named Test Product.
constexpr char kBackup[] = "Test Product Backup";

// The extension's backup is restored and deleted. The command has no backup, so open is deleted,
// then the empty shell, then the empty type, while the restored extension stays.
TEST_F(AssociationRestoreTest, BackupsComeBackAndTheMadeKeysGo) {
  Set(extension_, "", type_.c_str());
  Set(extension_, kBackup, "txtfile");
  Set(type_, "", "Test Document");
  Set(type_ + "\\shell\\open\\command", "", "notepad.exe %1");
  EXPECT_TRUE(UninstallAssociation());
  EXPECT_EQ(Get(extension_, ""), "txtfile");
  EXPECT_EQ(Get(extension_, kBackup), "<missing>");
  EXPECT_EQ(Get(type_, ""), "<no key>");
}

TEST_F(AssociationRestoreTest, ATypeThatKeepsASubkeyStaysWithItsExtension) {
  Set(extension_, "", type_.c_str());
  Set(type_, "", "Test Document");
  // An icon outside the product's folder was not the installation's to take.
  Set(type_ + "\\DefaultIcon", "", "icon.ico");
  Set(type_ + "\\shell", "", "edit");
  Set(type_ + "\\shell", kBackup, "print");
  Set(type_ + "\\shell\\open\\command", "", "new.exe %1");
  Set(type_ + "\\shell\\open\\command", kBackup, "old.exe %1");
  EXPECT_TRUE(UninstallAssociation());
  // The type keeps DefaultIcon and shell, so RestoreRecord returns before deleting anything and
  // the extension keeps pointing at the type.
  EXPECT_EQ(Get(type_ + "\\shell", ""), "print");
  EXPECT_EQ(Get(type_ + "\\shell\\open\\command", ""), "old.exe %1");
  EXPECT_EQ(Get(type_ + "\\DefaultIcon", ""), "icon.ico");
  EXPECT_EQ(Get(extension_, ""), type_);
}

TEST_F(AssociationRestoreTest, AnIconInTheProductsFolderGoesWithTheTypeTheInstallationMade) {
  SetAll({{extension_, "", type_},
          {type_, "", "Test Document"},
          {type_ + "\\DefaultIcon", "", "\"" + Std(install_dir_) + "\\app.exe\",0"},
          {type_ + "\\shell", "", "open"},
          {type_ + "\\shell\\open", "", "&Open"},
          {type_ + "\\shell\\open\\command", "", "app.exe %1"}});
  EXPECT_TRUE(UninstallAssociation());
  EXPECT_EQ(Get(type_, ""), "<no key>");
  // Neither the extension nor the type had a backup, so once the type is empty both keys go.
  EXPECT_EQ(Get(extension_, ""), "<no key>");
}

TEST_F(AssociationRestoreTest, AnIconWithABackupOrOtherValuesKeepsItsKey) {
  const std::string icon = Std(install_dir_) + "\\app.exe,1";
  SetAll({{extension_, "", type_},
          {type_ + "\\DefaultIcon", "", icon},
          {type_ + "\\DefaultIcon", kBackup, "old.ico"},
          {type_ + "\\shell\\open\\command", "", "app.exe %1"},
          {type_ + "\\shell\\open\\command", kBackup, "old.exe %1"}});
  EXPECT_TRUE(UninstallAssociation());
  EXPECT_EQ(Get(type_ + "\\DefaultIcon", ""), "old.ico");

  // The first uninstallation used up the icon's backup. Now the icon in the folder loses its
  // value, but the key stays because it still holds Size.
  SetAll({{type_ + "\\DefaultIcon", "", icon}, {type_ + "\\DefaultIcon", "Size", "32"}});
  EXPECT_TRUE(UninstallAssociation());
  EXPECT_EQ(Get(type_ + "\\DefaultIcon", ""), "<missing>");
  EXPECT_EQ(Get(type_ + "\\DefaultIcon", "Size"), "32");
  EXPECT_EQ(Get(extension_, ""), type_);
}

TEST(BackupValueNameTest, DropsWhatAValueNameCannotHold) {
  EXPECT_EQ(Std(BackupValueName("My\\Product\r\n\tTwo")), "MyProductTwo Backup");
}

}  // namespace
}  // namespace qelu
