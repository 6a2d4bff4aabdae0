#include "core/uninstall_list.h"

#include <gtest/gtest.h>

namespace qelu {
namespace {

TEST(UninstallListTest, FilesRepeatDirectoriesAndKeysOnceShortTextsDropped) {
  UninstallList list;
  list.Add(String("C:\\App\\a.exe"), UninstallEntryKind::File);
  list.Add(String("C:\\App\\a.exe"), UninstallEntryKind::File);
  list.Add(String("C:\\App"), UninstallEntryKind::Directory);
  list.Add(String("c:\\app"), UninstallEntryKind::Directory);
  list.Add(String(".abc"), UninstallEntryKind::RegistryKey);
  list.Add(String(".ABC"), UninstallEntryKind::RegistryKey);
  // A directory and a key of the same text are one entry: the set does not tell kinds apart.
  list.Add(String("C:\\APP"), UninstallEntryKind::RegistryKey);
  list.Add(String("abc"), UninstallEntryKind::File);
  EXPECT_STREQ(list.Text().c_str(),
               "C:\\App\\a.exe\r\nC:\\App\\a.exe\r\n~C:\\App\r\n!.abc\r\n");
}

TEST(UninstallListTest, ResetForgetsTextAndSeenEntries) {
  UninstallList list;
  list.Add(String("C:\\App"), UninstallEntryKind::Directory);
  list.Reset();
  EXPECT_TRUE(list.Text().IsEmpty());
  list.Add(String("C:\\App"), UninstallEntryKind::Directory);
  EXPECT_STREQ(list.Text().c_str(), "~C:\\App\r\n");
}

}  // namespace
}  // namespace qelu
