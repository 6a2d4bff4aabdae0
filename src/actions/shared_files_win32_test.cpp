/*
 * Runs CountSharedFiles against the machine's SharedDLLs key and reads the counts back with direct
 * registry calls. The fixture makes the run an uninstallable product and puts it in force through
 * ScopedRun. Paths carry the process id, so values of two test processes do not meet, and the four
 * test values are deleted before and after each test. Count, SetCount, List and Quoted all build
 * their names through Path, so "a.dll^" becomes the full path followed by its marker.
 */
#include "actions/shared_files_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "actions/file_phase_lists.h"
#include "archive/archive_settings.h"
#include "core/run_win32.h"
#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

// The counts live in the system's real SharedDLLs key; every path here is made up for the test
// and its value is deleted again afterwards.
class SharedFilesTest : public ::testing::Test {
 protected:
  // in_force_ is built from run_, which is declared before it and so already constructed.
  SharedFilesTest() : in_force_(run_) { run_.ProductFlags = kFlagUninstall; }
  void SetUp() override { DeleteCounts(); }
  void TearDown() override { DeleteCounts(); }

  String Path(const char* name) const {
    // Example: in process 1234, Path("a.dll") gives C:\QeluSharedTest1234\a.dll.
    return String::Formatted("C:\\QeluSharedTest%lu\\%s", GetCurrentProcessId(), name);
  }
  // -1 when the value is missing, -2 when it is not a REG_DWORD.
  long long Count(const char* name) const {
    UniqueRegistryKey key;
    DWORD type = 0, count = 0, size = sizeof(count);
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, KEY_READ, key.Put()) !=
            ERROR_SUCCESS ||
        RegQueryValueExA(key.Get(), Path(name).c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(&count), &size) != ERROR_SUCCESS) {
      return -1;
    }
    return type == REG_DWORD ? static_cast<long long>(count) : -2;
  }
  void SetCount(const char* name, DWORD count) const {
    UniqueRegistryKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, key.Put(), nullptr),
              ERROR_SUCCESS);
    // The result is not checked; a set that failed shows up later as a count of -1.
    RegSetValueExA(key.Get(), Path(name).c_str(), 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&count), sizeof(count));
  }
  Vector<String> List(std::initializer_list<std::string> entries) const {
    Vector<String> list;
    for (const std::string& entry : entries) {
      // The marker follows the name: "a.dll^" is the path of a.dll with the COM-server marker.
      list.Add(Path(entry.c_str()));
    }
    return list;
  }
  std::string Quoted(const char* entry) const {
    return "\"" + std::string(Path(entry).c_str()) + "\"";
  }

  qelu::Run run_;

 private:
  void DeleteCounts() const {
    UniqueRegistryKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, KEY_ALL_ACCESS, key.Put()) !=
        ERROR_SUCCESS) {
      return;
    }
    // Counts are stored under the path without its marker, so these four names cover every value
    // the tests create.
    for (const char* name : {"a.dll", "b.dll", "c.tlb", "d.dll"}) {
      RegDeleteValueA(key.Get(), Path(name).c_str());
    }
  }
  ScopedRun in_force_;
};

TEST_F(SharedFilesTest, TwoProductsSharingAFileEachAddOne) {
  const std::string tlb = std::string("c.tlb") + kSharedTypeLibraryMarker;
  String first;
  CountSharedFiles(run_, List({"a.dll^", "b.dll", tlb, "d.dll "}), false, first);
  EXPECT_EQ(std::string(first.c_str()), Quoted("a.dll^") + ";" + Quoted("b.dll") + ";" +
                                            Quoted(tlb.c_str()) + ";" + Quoted("d.dll "));
  String second;
  CountSharedFiles(run_, List({"a.dll^", "a.dll^"}), false, second);
  EXPECT_EQ(std::string(second.c_str()), Quoted("a.dll^") + ";" + Quoted("a.dll^"));
  // a.dll is counted once by the first product and twice by the second, each duplicate adding one:
  // 1 + 2 = 3.
  EXPECT_EQ(Count("a.dll"), 3);
  EXPECT_EQ(Count("b.dll"), 1);
  EXPECT_EQ(Count("c.tlb"), 1);
  // The trailing space in "d.dll " is the Keep marker, so the count is stored under d.dll.
  EXPECT_EQ(Count("d.dll"), 1);
  EXPECT_TRUE(run_.FailureReport.IsEmpty());
}

TEST_F(SharedFilesTest, AReinstallationTakesBackThePreviousCountsFirst) {
  SetCount("a.dll", 1);
  SetCount("b.dll", 4);
  // The previous installation counted a.dll, b.dll and c.tlb; this one no longer installs c.tlb
  // but a new d.dll.
  const std::string tlb = std::string("c.tlb") + kSharedTypeLibraryMarker;
  SetCount("c.tlb", 2);
  String text((Quoted("a.dll^") + ";" + Quoted("b.dll") + ";" + Quoted(tlb.c_str())).c_str());
  CountSharedFiles(run_, List({"a.dll^", "b.dll", "d.dll"}), true, text);
  EXPECT_EQ(Count("a.dll"), 1);  // deleted at 1, then written as 1
  // b.dll goes from 4 to 3 when taken back and to 4 again when counted.
  EXPECT_EQ(Count("b.dll"), 4);
  // c.tlb goes from 2 to 1 when taken back and is not counted again.
  EXPECT_EQ(Count("c.tlb"), 1);
  EXPECT_EQ(Count("d.dll"), 1);
  EXPECT_EQ(std::string(text.c_str()),
            Quoted("a.dll^") + ";" + Quoted("b.dll") + ";" + Quoted("d.dll"));
}

TEST_F(SharedFilesTest, WithoutReinstallationThePreviousTextIsOnlyReplaced) {
  SetCount("b.dll", 4);
  String text(Quoted("b.dll").c_str());
  CountSharedFiles(run_, List({"b.dll"}), false, text);
  // Without reinstallation the old text is not taken back, so b.dll goes from 4 to 5.
  EXPECT_EQ(Count("b.dll"), 5);
  EXPECT_EQ(std::string(text.c_str()), Quoted("b.dll"));
}

TEST_F(SharedFilesTest, AProductThatCannotBeUninstalledCountsNothing) {
  run_.ProductFlags = 0;
  String text("\"kept\"");
  CountSharedFiles(run_, List({"a.dll"}), true, text);
  // The function returns before the key is opened, so the value is never created.
  EXPECT_EQ(Count("a.dll"), -1);
  EXPECT_STREQ(text.c_str(), "\"kept\"");
}

}  // namespace
}  // namespace qelu
