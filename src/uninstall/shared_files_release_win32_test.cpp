/*
 * Runs whole uninstallations through UninstallerTestBase to check shared-file release. Counts fall
 * by one, the last count unregisters and deletes, Keep entries stay on disk, the SharedDLLs key
 * goes with its last value, and the product's flag brings up a question. Each test writes counts
 * under the machine's SharedDLLs key for files in the install directory. The destructor removes
 * those values and the registration key afterwards.
 */
#include "uninstall/shared_files_release_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "actions/file_phase_lists.h"
#include "actions/shared_files_text.h"
#include "actions/shared_files_win32.h"
#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "uninstall/uninstaller_test_support_win32.h"

namespace qelu {
namespace {

constexpr char kFixtureKey[] = "Software\\QeluComServerFixture";

class SharedFilesReleaseTest : public UninstallerTestBase, public ::testing::Test {
 protected:
  SharedFilesReleaseTest() {
    // These are the three paths whose SharedDLLs values the destructor deletes, whatever a test
    // left behind.
    for (const char* name : {"server.dll", "three.dll", "kept.dll"}) paths_.push_back(In(name));
  }
  ~SharedFilesReleaseTest() override {
    RegDeleteKeyA(HKEY_CURRENT_USER, kFixtureKey);
    UniqueRegistryKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, KEY_ALL_ACCESS, key.Put()) ==
        ERROR_SUCCESS) {
      for (const String& path : paths_) RegDeleteValueA(key.Get(), path.c_str());
    }
  }

  String In(const char* name) const { return JoinPath(install_dir_, name); }
  static void SetCount(const String& path, DWORD count) {
    RegistryKey key;
    ASSERT_NE(key.OpenOrCreate(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0), RegistryOpenResult::kFailed);
    ASSERT_TRUE(key.WriteInteger(path.c_str(), count, 0));
  }
  // -1 for a missing value.
  static long long Count(const String& path) {
    RegistryKey key;
    if (key.OpenOrCreate(HKEY_LOCAL_MACHINE, kSharedDllsKey, RegOpenOnly) ==
            RegistryOpenResult::kFailed ||
        !key.ValueExists(path.c_str())) {
      return -1;
    }
    return key.ReadInteger(path.c_str(), -2, 0);
  }

  std::vector<String> paths_;
};

TEST_F(SharedFilesReleaseTest, CountsGoDownAndTheLastOneUnregistersAndDeletes) {
  const String server = In("server.dll"), three = In("three.dll"), kept = In("kept.dll");
  ASSERT_TRUE(CopyFileA(PathInProgramDirectory("com_server.dll").c_str(), server.c_str(), FALSE));
  ASSERT_TRUE(WriteRaw(three, "three"));
  ASSERT_TRUE(WriteRaw(kept, "kept"));
  // With counts of 1, 3 and 1, server and kept reach zero while three only drops to 2.
  SetCount(server, 1);
  SetCount(three, 3);
  SetCount(kept, 1);
  // What the server's registration leaves, made here: the server itself, loaded in this process,
  // would stay loaded and keep its file.
  {
    RegistryKey registered;
    ASSERT_NE(registered.OpenOrCreate(HKEY_CURRENT_USER, kFixtureKey, 0),
              RegistryOpenResult::kFailed);
  }
  ASSERT_TRUE(RegistryKey::KeyExists(HKEY_CURRENT_USER, kFixtureKey));
  String shared_files;
  AppendSharedFileEntry(shared_files, server + String(kSharedComServerMarker));
  AppendSharedFileEntry(shared_files, three);
  AppendSharedFileEntry(shared_files, kept + String(kSharedKeepMarker));
  // A file in use keeps the key after the first run.
  ASSERT_TRUE(WriteRaw(In("busy.txt"), "busy"));
  // Flags of 0 mean no question is asked before a shared file is deleted.
  WriteKey(0, {{"SharedFiles", TextValue(shared_files)}});
  WriteUninstallData(Std(In("busy.txt")) + "\r\n");

  {
    const UniqueFileHandle busy(CreateFileA(In("busy.txt").c_str(), GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(busy);
    // The held file cannot be deleted, so the run reports failure, yet the shared files are
    // released all the same.
    EXPECT_FALSE(Uninstall());
  }
  // The server's count and its registration key are both gone, which shows unregistering ran. Kept
  // loses its count but stays on disk.
  EXPECT_EQ(Count(server), -1);
  EXPECT_FALSE(RegistryKey::KeyExists(HKEY_CURRENT_USER, kFixtureKey));
  EXPECT_FALSE(FileExists(server));
  EXPECT_EQ(Count(three), 2);
  EXPECT_TRUE(FileExists(three));
  EXPECT_EQ(Count(kept), -1);
  EXPECT_TRUE(FileExists(kept));
  // Handled: a second run cannot lower another product's count again.
  EXPECT_TRUE(KeyStays());
  // The value was deleted once it was empty. The second run then succeeds, with the busy file no
  // longer held, and leaves three at 2.
  EXPECT_EQ(KeyText("SharedFiles"), "<missing>");
  EXPECT_TRUE(Uninstall());
  EXPECT_EQ(Count(three), 2);
}

TEST_F(SharedFilesReleaseTest, TheCountsKeyGoesWithTheLastCount) {
  const String three = In("three.dll"), kept = In("kept.dll");
  for (const String& path : {three, kept}) ASSERT_TRUE(WriteRaw(path, "shared"));
  SetCount(three, 1);
  SetCount(kept, 1);
  // Each pass writes one entry and uninstalls. The key survives only while some other value is
  // left in it.
  for (const String& path : {three, kept}) {
    String shared_files;
    AppendSharedFileEntry(shared_files, path);
    WriteKey(0, {{"SharedFiles", TextValue(shared_files)}});
    WriteUninstallData("");
    // Counts of the prefix's other products, if any, keep the key.
    DWORD values = 0;
    {
      UniqueRegistryKey key;
      ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, KEY_READ, key.Put()),
                ERROR_SUCCESS);
      ASSERT_EQ(RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 &values, nullptr, nullptr, nullptr, nullptr),
                ERROR_SUCCESS);
    }
    EXPECT_TRUE(Uninstall());
    // values includes this path's own value, so more than one means another value keeps the key
    // after this one is deleted.
    EXPECT_EQ(RegistryKey::KeyExists(HKEY_LOCAL_MACHINE, kSharedDllsKey), values > 1) << Std(path);
  }
  EXPECT_EQ(Count(kept), -1);
}

TEST_F(SharedFilesReleaseTest, AskedBeforeDeletingWhenTheProductSaysSo) {
  const String three = In("three.dll");
  ASSERT_TRUE(WriteRaw(three, "three"));
  SetCount(three, 1);
  String shared_files;
  AppendSharedFileEntry(shared_files, three);
  WriteKey(kFlagAskBeforeSharedFile, {{"SharedFiles", TextValue(shared_files)}});
  WriteUninstallData("");
  // The first answer goes to a question asked earlier in the run, so Boxes[1] is the shared-file
  // question, and it is answered No.
  ui_.Ui.Answers = {IDYES, IDNO};
  EXPECT_TRUE(Uninstall());
  ASSERT_GE(ui_.Ui.Boxes.size(), 2u);
  EXPECT_EQ(ui_.Ui.Boxes[1].Caption, "Shared File");
  EXPECT_EQ(ui_.Ui.Boxes[1].Text, "Delete the shared file " + Std(three) + "?");
  EXPECT_EQ(ui_.Ui.Boxes[1].Flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_TRUE(FileExists(three));
  // Declining the deletion still releases the count.
  EXPECT_EQ(Count(three), -1);
}

}  // namespace
}  // namespace qelu
