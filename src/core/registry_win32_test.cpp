/*
 * Tests RegistryKey against the real registry of the current user, each test working under a key
 * named after its process id that is removed before and after it. SetRaw and RawType make direct
 * registry calls beside the wrapper, so tests can plant data the wrapper would never write and
 * check the type and size it did write. ScopedScriptedUi records message boxes so a test can
 * inspect them, and the death test installs a Run whose application name must appear in the fatal
 * text.
 */
#include "core/registry_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "core/registry_win32.h"
#include "core/run_win32.h"
#include "core/scripted_ui_test_support_win32.h"
#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

// Every test works below its own key under HKEY_CURRENT_USER\Software and removes it afterwards.
class RegistryTest : public ::testing::Test {
 protected:
  // Whatever an earlier run left goes; usually there is nothing to delete.
  void SetUp() override {
    // The process id keeps runs in different processes, such as a death test's child, on keys of
    // their own.
    name_ = String::Formatted("QeluRegistryTest%lu", GetCurrentProcessId());
    (void)RegistryKey::DeleteProductKey(name_.c_str(), true, 0);
    // base_ is relative to HKEY_CURRENT_USER, the form that Sub and the raw helpers take.
    base_ = String("Software\\") + name_;
  }
  // Flags 0, so cleanup never shows an error box even when nothing is there.
  void TearDown() override { (void)RegistryKey::DeleteProductKey(name_.c_str(), true, 0); }

  // Sub("A") gives "Software\QeluRegistryTest<pid>\A".
  String Sub(const char* relative) const { return base_ + String("\\") + String(relative); }
  // Creates key_path and any missing parents, then writes the bytes exactly as given and returns
  // the registry code; size 3 for "xyz" stores no terminator.
  static LONG SetRaw(const String& key_path, const char* name, DWORD type, const void* data,
                     DWORD size) {
    UniqueRegistryKey key;
    const LONG r = RegCreateKeyExA(HKEY_CURRENT_USER, key_path.c_str(), 0, nullptr, 0,
                                   KEY_ALL_ACCESS, nullptr, key.Put(), nullptr);
    if (r != ERROR_SUCCESS) return r;
    return RegSetValueExA(key.Get(), name, 0, type, static_cast<const BYTE*>(data), size);
  }
  // Asks only for type and size, passing no data buffer; a missing key or value gives REG_NONE
  // with size 0.
  static DWORD RawType(const String& key_path, const char* name, DWORD* size) {
    UniqueRegistryKey key;
    DWORD type = REG_NONE;
    *size = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key_path.c_str(), 0, KEY_READ, key.Put()) !=
            ERROR_SUCCESS ||
        RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, size) != ERROR_SUCCESS) {
      return REG_NONE;
    }
    return type;
  }

  String name_;
  String base_;
};

TEST_F(RegistryTest, OpeningTheSameProductKeyCreatesThenOpens) {
  // SetUp removed the key, so the first open must create it and the second must only open it.
  EXPECT_FALSE(RegistryKey::ProductKeyExists(name_.c_str(), true));
  RegistryKey key;
  EXPECT_EQ(key.OpenProductKey(name_.c_str(), true, 0), RegistryOpenResult::kCreated);
  key.Close();
  EXPECT_EQ(key.OpenProductKey(name_.c_str(), true, 0), RegistryOpenResult::kOpened);
  EXPECT_STREQ(key.Path().c_str(), (String("HKEY_CURRENT_USER\\") + base_).c_str());
  EXPECT_TRUE(RegistryKey::ProductKeyExists(name_.c_str(), true));
  EXPECT_TRUE(RegistryKey::KeyExists(HKEY_CURRENT_USER, base_.c_str()));
  // An empty subkey counts as absent even though the root exists.
  EXPECT_FALSE(RegistryKey::KeyExists(HKEY_CURRENT_USER, ""));
}

TEST_F(RegistryTest, NestedOpensReturnToTheParent) {
  RegistryKey key;
  ASSERT_EQ(key.OpenOrCreate(HKEY_CURRENT_USER, base_.c_str(), 0), RegistryOpenResult::kCreated);
  HKEY parent = key.Handle();
  const String parent_path = key.Path();
  ASSERT_EQ(key.OpenSubkey("A", 0), RegistryOpenResult::kCreated);
  ASSERT_EQ(key.OpenSubkey("B", 0), RegistryOpenResult::kCreated);
  EXPECT_STREQ(key.Path().c_str(), (parent_path + String("\\A\\B")).c_str());
  key.Close();
  EXPECT_STREQ(key.Path().c_str(), (parent_path + String("\\A")).c_str());
  key.Close();
  // Close restores the very handle saved by the first open, not a reopened one.
  EXPECT_EQ(key.Handle(), parent);
  EXPECT_STREQ(key.Path().c_str(), parent_path.c_str());
  key.CloseAll();
  EXPECT_EQ(key.Handle(), nullptr);
  // With nothing open, a relative open has no parent and fails.
  EXPECT_EQ(key.OpenSubkey("A", 0), RegistryOpenResult::kFailed);
}

TEST_F(RegistryTest, OpenOnlyNeverCreatesAndShowsErrorsOnlyWhenAsked) {
  ScopedScriptedUi ui;
  RegistryKey key;
  EXPECT_EQ(key.OpenOrCreate(HKEY_CURRENT_USER, Sub("Missing").c_str(), RegOpenOnly),
            RegistryOpenResult::kFailed);
  // Without RegShowErrors a failure shows no box.
  EXPECT_TRUE(ui.Ui.Boxes.empty());
  EXPECT_EQ(
      key.OpenOrCreate(HKEY_CURRENT_USER, Sub("Missing").c_str(), RegOpenOnly | RegShowErrors),
      RegistryOpenResult::kFailed);
  ASSERT_EQ(ui.Ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Ui.Boxes[0].Caption, "Registry Error");
  EXPECT_EQ(ui.Ui.Boxes[0].Owner, nullptr);
  EXPECT_EQ(ui.Ui.Boxes[0].Flags, static_cast<UINT>(MB_ICONERROR));
  EXPECT_FALSE(ui.Ui.Boxes[0].Text.empty());
  // The box leaves the last error at the registry's own code.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(key.Handle(), nullptr);
  EXPECT_FALSE(RegistryKey::KeyExists(HKEY_CURRENT_USER, Sub("Missing").c_str()));
}

TEST_F(RegistryTest, WritesAndReadsEachType) {
  RegistryKey key;
  ASSERT_NE(key.OpenProductKey(name_.c_str(), true, 0), RegistryOpenResult::kFailed);
  // "%0100d" of 7 pads to 99 zeros and a 7, 100 characters in all.
  const String hundred(String::Formatted("%0100d", 7));
  ASSERT_EQ(hundred.Length(), 100);

  // The top bit set shows the number is stored as an unsigned DWORD and read back as -2 through
  // ReadInteger.
  EXPECT_TRUE(key.WriteInteger("Number", 0xFFFFFFFEu, 0));
  EXPECT_TRUE(key.WriteText("Short", "hello", 0));
  EXPECT_TRUE(key.WriteText("Long", hundred, 0));
  EXPECT_TRUE(key.WriteText("Expand", "%windir%\\x", RegExpandString));
  // Three bytes with a NUL in the middle, which only binary storage keeps.
  EXPECT_TRUE(key.WriteBytes("Bytes", "a\0b", 3, RegBinary));
  // An empty text stores a REG_SZ of 0 bytes and reads back as an empty text value.
  EXPECT_TRUE(key.WriteText("Empty", "", 0));

  DWORD size;
  EXPECT_EQ(RawType(base_, "Number", &size), static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(RawType(base_, "Short", &size), static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 6u);  // the terminator belongs to the data
  EXPECT_EQ(RawType(base_, "Expand", &size), static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_EQ(RawType(base_, "Bytes", &size), static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(RawType(base_, "Empty", &size), static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 0u);

  Value v;
  ASSERT_TRUE(key.Read("Number", v, 0));
  EXPECT_EQ(v.Kind, kValueInteger);
  EXPECT_EQ(v.Integer, 0xFFFFFFFELL);
  EXPECT_EQ(key.ReadInteger("Number", 5, 0), -2);
  EXPECT_STREQ(key.ReadText("Short", "", 0).c_str(), "hello");
  // 100 characters do not fit the first 32-byte query and come through the second one.
  const String long_text = key.ReadText("Long", "", 0);
  EXPECT_EQ(long_text.Length(), 100);
  EXPECT_TRUE(long_text == hundred);
  EXPECT_STREQ(key.ReadText("Expand", "", 0).c_str(), "%windir%\\x");
  ASSERT_TRUE(key.Read("Bytes", v, 0));
  EXPECT_EQ(v.Text.Length(), 3);
  EXPECT_EQ(memcmp(v.Text.c_str(), "a\0b", 3), 0);
  ASSERT_TRUE(key.Read("Empty", v, 0));
  EXPECT_EQ(v.Kind, kValueText);
  EXPECT_TRUE(v.Text.IsEmpty());
  // A nonzero integer reads as true.
  EXPECT_TRUE(key.ReadBool("Number", false, 0));
  EXPECT_STREQ(key.ReadText("Missing", "fallback", 0).c_str(), "fallback");
  EXPECT_EQ(key.ReadInteger("Missing", 9, 0), 9);
  EXPECT_TRUE(key.ValueExists("Short"));
  EXPECT_FALSE(key.ValueExists("Missing"));
}

TEST_F(RegistryTest, StringValuesEndAtTheirFirstNul) {
  // An expandable value that carries its terminator and more: both the first and the second query
  // must stop at the NUL.
  const char short_data[] = "abc\0def";
  // 40 digits, a NUL and "tail", plus the terminator: 46 bytes, more than the 32-byte first query.
  const String long_data = String::Formatted("%040d", 1) + String("\0tail", 5);
  ASSERT_EQ(SetRaw(base_, "ShortExpand", REG_EXPAND_SZ, short_data, sizeof(short_data)),
            ERROR_SUCCESS);
  ASSERT_EQ(SetRaw(base_, "LongExpand", REG_EXPAND_SZ, long_data.c_str(), long_data.Length() + 1),
            ERROR_SUCCESS);
  ASSERT_EQ(SetRaw(base_, "LongSz", REG_SZ, long_data.c_str(), long_data.Length() + 1),
            ERROR_SUCCESS);
  // Three bytes with no terminator; the whole size must become the text.
  ASSERT_EQ(SetRaw(base_, "Unterminated", REG_SZ, "xyz", 3), ERROR_SUCCESS);
  RegistryKey key;
  ASSERT_EQ(key.OpenProductKey(name_.c_str(), true, RegOpenOnly), RegistryOpenResult::kOpened);
  struct Case {
    const char* Name;
    int Length;
  } cases[] = {{"ShortExpand", 3}, {"LongExpand", 40}, {"LongSz", 40}, {"Unterminated", 3}};
  for (const Case& c : cases) {
    Value v;
    ASSERT_TRUE(key.Read(c.Name, v, 0)) << c.Name;
    EXPECT_EQ(v.Text.Length(), c.Length) << c.Name;
    // No NUL may remain inside the text after trimming.
    EXPECT_EQ(memchr(v.Text.c_str(), 0, v.Text.Length()), nullptr) << c.Name;
  }
}

TEST_F(RegistryTest, OtherTypesAndSizesFailToRead) {
  // Neither an 8-byte REG_QWORD nor a 2-byte REG_DWORD has a conversion.
  const char qword[8] = {1};
  ASSERT_EQ(SetRaw(base_, "Qword", REG_QWORD, qword, 8), ERROR_SUCCESS);
  ASSERT_EQ(SetRaw(base_, "ShortDword", REG_DWORD, qword, 2), ERROR_SUCCESS);
  RegistryKey key;
  ASSERT_EQ(key.OpenProductKey(name_.c_str(), true, RegOpenOnly), RegistryOpenResult::kOpened);
  Value v;
  EXPECT_FALSE(key.Read("Qword", v, 0));
  EXPECT_FALSE(key.Read("ShortDword", v, 0));
}

TEST_F(RegistryTest, DeleteIfEmptyRemovesInsteadOfWriting) {
  RegistryKey key;
  ASSERT_NE(key.OpenProductKey(name_.c_str(), true, 0), RegistryOpenResult::kFailed);
  ASSERT_TRUE(key.WriteText("Text", "x", 0));
  ASSERT_TRUE(key.WriteInteger("Number", 3, 0));
  ASSERT_TRUE(key.WriteText("Blob", "x", RegBinary));
  Value zero;
  // A real zero counts as empty under RegDeleteIfEmpty, so WriteValue removes "Real".
  zero.SetReal(0);
  ASSERT_TRUE(key.WriteText("Real", "1", 0));

  EXPECT_TRUE(key.WriteText("Text", "", RegDeleteIfEmpty));
  EXPECT_TRUE(key.WriteInteger("Number", 0, RegDeleteIfEmpty));
  EXPECT_TRUE(key.WriteBytes("Blob", "", 0, RegDeleteIfEmpty | RegBinary));
  EXPECT_TRUE(key.WriteValue("Real", zero, RegDeleteIfEmpty));
  for (const char* name : {"Text", "Number", "Blob", "Real"}) {
    EXPECT_FALSE(key.ValueExists(name)) << name;
  }
  // Deleting an integer that is already gone still reports success.
  EXPECT_TRUE(key.WriteInteger("Number", 0, RegDeleteIfEmpty));  // nothing there: still success
  // Without the flag the same zero is written as the text "0".
  EXPECT_TRUE(key.WriteValue("Real", zero, 0));
  EXPECT_STREQ(key.ReadText("Real", "", 0).c_str(), "0");
}

TEST_F(RegistryTest, WriteValueByKind) {
  RegistryKey key;
  ASSERT_NE(key.OpenProductKey(name_.c_str(), true, 0), RegistryOpenResult::kFailed);
  Value number, real, text, none;
  number.SetInteger(-1);
  real.SetReal(2.5);
  text.SetText(String("%TEMP%"));
  EXPECT_TRUE(key.WriteValue("Number", number, 0));
  EXPECT_TRUE(key.WriteValue("Real", real, 0));
  EXPECT_TRUE(key.WriteValue("Text", text, RegExpandString));
  DWORD size;
  EXPECT_EQ(RawType(base_, "Number", &size), static_cast<DWORD>(REG_DWORD));
  // -1 is stored as a DWORD and reads back as -1.
  EXPECT_EQ(key.ReadInteger("Number", 0, 0), -1);
  EXPECT_EQ(RawType(base_, "Real", &size), static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(key.ReadText("Real", "", 0).c_str(), "2.5");
  EXPECT_EQ(RawType(base_, "Text", &size), static_cast<DWORD>(REG_EXPAND_SZ));
  // A value of kind none deletes even without RegDeleteIfEmpty.
  EXPECT_TRUE(key.WriteValue("Text", none, 0));
  EXPECT_FALSE(key.ValueExists("Text"));
}

TEST_F(RegistryTest, DeleteValueResults) {
  RegistryKey key;
  // No key is open, so nothing is attempted.
  EXPECT_EQ(key.DeleteValue("X"), RegistryDeleteResult::kNoKey);
  ASSERT_NE(key.OpenProductKey(name_.c_str(), true, 0), RegistryOpenResult::kFailed);
  ASSERT_TRUE(key.WriteText("X", "1", 0));
  EXPECT_EQ(key.DeleteValue("X"), RegistryDeleteResult::kDeleted);
  // The value is already gone, so the registry call fails.
  EXPECT_EQ(key.DeleteValue("X"), RegistryDeleteResult::kFailed);
}

TEST_F(RegistryTest, DeletesAThreeLevelKeyDepthFirst) {
  ASSERT_EQ(SetRaw(Sub("Tree\\One\\Two\\Three"), "v", REG_SZ, "x", 2), ERROR_SUCCESS);
  ASSERT_EQ(SetRaw(Sub("Tree\\One\\Sibling"), "v", REG_SZ, "x", 2), ERROR_SUCCESS);
  // Tree holds a value of its own, so RegOnlyIfEmpty must refuse it.
  ASSERT_EQ(SetRaw(Sub("Tree"), "v", REG_SZ, "x", 2), ERROR_SUCCESS);
  RegistryKey key;
  ASSERT_EQ(key.OpenOrCreate(HKEY_CURRENT_USER, base_.c_str(), RegOpenOnly),
            RegistryOpenResult::kOpened);
  // With RegOnlyIfEmpty a key holding a value stays, whole.
  EXPECT_EQ(key.DeleteKey("Tree", RegOnlyIfEmpty), RegistryDeleteResult::kNotEmpty);
  EXPECT_TRUE(RegistryKey::KeyExists(HKEY_CURRENT_USER, Sub("Tree\\One\\Two\\Three").c_str()));
  // Without the flag all three levels and the sibling go, deepest first.
  EXPECT_EQ(key.DeleteKey("Tree", 0), RegistryDeleteResult::kDeleted);
  EXPECT_FALSE(RegistryKey::KeyExists(HKEY_CURRENT_USER, Sub("Tree").c_str()));
  // After the recursion the object is back on the parent key with its path.
  EXPECT_EQ(key.Path(), String("HKEY_CURRENT_USER\\") + base_);
  EXPECT_EQ(key.DeleteKey("Tree", 0), RegistryDeleteResult::kFailed);
  EXPECT_EQ(key.DeleteKey("", 0), RegistryDeleteResult::kNoKey);
}

TEST_F(RegistryTest, OnlyIfEmptyDeletesAnEmptyKey) {
  RegistryKey key;
  ASSERT_NE(key.OpenOrCreate(HKEY_CURRENT_USER, Sub("Empty").c_str(), 0),
            RegistryOpenResult::kFailed);
  EXPECT_TRUE(key.IsEmpty());
  EXPECT_EQ(key.SubkeyCount(), 0);
  key.Close();
  // DeleteKeyByPath splits off "Empty" and deletes it under its parent.
  EXPECT_EQ(RegistryKey::DeleteKeyByPath(HKEY_CURRENT_USER, Sub("Empty"), RegOnlyIfEmpty),
            RegistryDeleteResult::kDeleted);
  EXPECT_FALSE(RegistryKey::KeyExists(HKEY_CURRENT_USER, Sub("Empty").c_str()));
  // The parent "Missing" does not exist, so the result is kNoKey, not kFailed.
  EXPECT_EQ(RegistryKey::DeleteKeyByPath(HKEY_CURRENT_USER, Sub("Missing\\Child"), 0),
            RegistryDeleteResult::kNoKey);
}

TEST_F(RegistryTest, EnumeratesSubkeysAndSetsTheLastError) {
  RegistryKey key;
  ASSERT_NE(key.OpenOrCreate(HKEY_CURRENT_USER, base_.c_str(), 0), RegistryOpenResult::kFailed);
  std::vector<String> names;
  // A stale error set beforehand shows that a completed enumeration resets it to success.
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(key.EnumerateSubkeys(names), 0);
  EXPECT_EQ(GetLastError(), 0u);
  // Each OpenSubkey creates the child and Close returns to base_.
  ASSERT_NE(key.OpenSubkey("First", 0), RegistryOpenResult::kFailed);
  key.Close();
  ASSERT_NE(key.OpenSubkey("Second", 0), RegistryOpenResult::kFailed);
  key.Close();
  EXPECT_EQ(key.EnumerateSubkeys(names), 2);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(key.SubkeyCount(), 2);
  EXPECT_TRUE(key.HasSubkeys());
  EXPECT_FALSE(key.IsEmpty());
}

TEST_F(RegistryTest, ReadingByPathNeverCreatesAKey) {
  EXPECT_STREQ(
      RegistryKey::ReadByPath(HKEY_CURRENT_USER, Sub("Missing\\Value"), "default", 0).c_str(),
      "default");
  // Neither the missing key nor even base_ may be created by the lookup.
  EXPECT_FALSE(RegistryKey::KeyExists(HKEY_CURRENT_USER, Sub("Missing").c_str()));
  EXPECT_FALSE(RegistryKey::KeyExists(HKEY_CURRENT_USER, base_.c_str()));
  // Six bytes include the terminator, which the read drops.
  ASSERT_EQ(SetRaw(Sub("Present"), "Value", REG_SZ, "found", 6), ERROR_SUCCESS);
  EXPECT_STREQ(
      RegistryKey::ReadByPath(HKEY_CURRENT_USER, Sub("Present\\Value"), "default", 0).c_str(),
      "found");
}

// Death tests run first, while the process has no other threads.
using RegistryDeathTest = RegistryTest;

TEST_F(RegistryDeathTest, RequiredValueEndsTheProcessNamingKeyAndValue) {
  RegistryKey key;
  ASSERT_NE(key.OpenProductKey(name_.c_str(), true, 0), RegistryOpenResult::kFailed);
  Value v;
  // The death test runs in a child process of its own, whose key name has another number, and
  // whose stderr may turn each line break into CR LF.
  qelu::Run run;
  // The fatal text takes its program name from this Run.
  run.ApplicationName = "Qelu Test";
  ScopedRun scope(run);
  // In the pattern, "." matches each backslash, \d* the child's process id and \s* line breaks of
  // either form; the key path and the value name appear back to back.
  EXPECT_EXIT(key.Read("Version", v, RegRequired), ::testing::ExitedWithCode(1),
              "required by Qelu Test, but is invalid or does not exist:\\s*"
              "HKEY_CURRENT_USER.Software.QeluRegistryTest\\d*Version\\s*"
              "If you have tried moving this program");
}

}  // namespace
}  // namespace qelu
