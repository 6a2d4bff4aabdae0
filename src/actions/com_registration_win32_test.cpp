/*
 * Checks COM registration against real files: a fixture server that records its registrations in
 * the registry, a module without the registration exports, missing paths, and a type library that
 * oleaut32 builds in the scratch directory. Every test starts and ends with the fixture's registry
 * keys deleted, so nothing left by one run can make the next one pass. The log text is compared
 * exactly, up to the system's error message, which varies between systems.
 */
#include "actions/com_registration_win32.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <oleauto.h>

#include <string>

#include "actions/type_library_win32.h"
#include "core/file_system_win32.h"
#include "core/file_test_support_win32.h"
#include "core/registry_win32.h"
#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

constexpr char kFixtureKey[] = "Software\\QeluComServerFixture";
// The identity of the type library the tests make; nothing else registers it.
constexpr GUID kLibraryGuid = {
    0x5c1e7a10, 0x9d2b, 0x4f3e, {0x8a, 0x61, 0x2b, 0x7d, 0x0e, 0x93, 0x44, 0xc5}};
// kLibraryGuid in the registry's text form. Below it the registration writes version 1.2 and
// locale 0, as MakeTypeLibrary sets them.
constexpr char kLibraryKey[] = "TypeLib\\{5C1E7A10-9D2B-4F3E-8A61-2B7D0E9344C5}";

String Fixture(const char* name) { return PathInProgramDirectory(name); }

bool KeyExists(HKEY root, const char* path) {
  UniqueRegistryKey key;
  return RegOpenKeyExA(root, path, 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
}

// The default value of a key, or "<missing>" when the key cannot be opened or read, so a failure
// tells a missing key apart from an empty value.
std::string DefaultText(HKEY root, const std::string& path) {
  UniqueRegistryKey key;
  char text[MAX_PATH] = "";
  LONG size = sizeof(text);
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS ||
      RegQueryValueA(key.Get(), nullptr, text, &size) != ERROR_SUCCESS) {
    return "<missing>";
  }
  return text;
}

// A real type library file: oleaut32 writes one with a library of our own identity.
bool MakeTypeLibrary(const String& path) {
  WCHAR wide[MAX_PATH];
  // With -1 the terminator is converted too. A path longer than MAX_PATH wide characters gives 0,
  // and so false.
  if (!MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return false;
  UniqueCom<ICreateTypeLib2> library;
  if (FAILED(CreateTypeLib2(SYS_WIN32, wide, library.Put()))) return false;
  WCHAR name[] = L"QeluFixtureLibrary";
  return SUCCEEDED(library.Get()->SetGuid(kLibraryGuid)) &&
         SUCCEEDED(library.Get()->SetVersion(1, 2)) && SUCCEEDED(library.Get()->SetLcid(0)) &&
         SUCCEEDED(library.Get()->SetName(name)) && SUCCEEDED(library.Get()->SaveAllChanges());
}

class ComRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    RegDeleteKeyA(HKEY_CURRENT_USER, kFixtureKey);
    (void)RegistryKey::DeleteKeyByPath(HKEY_CLASSES_ROOT, kLibraryKey, 0);
  }

  ScratchDirectory scratch_;
};

TEST_F(ComRegistrationTest, EachServerAndLibraryHasItsLogLine) {
  const String library = scratch_ / "fixture.tlb";
  ASSERT_TRUE(MakeTypeLibrary(library));
  FilePhaseLists lists;
  lists.ComServerList.Add(Fixture("com_server.dll"));
  lists.ComServerList.Add(Fixture("version_untranslated.dll"));  // no DllRegisterServer
  lists.ComServerList.Add(scratch_ / "missing.dll");
  lists.ComServerList.Add(Fixture("com_server.dll"));
  lists.TypeLibraryList.Add(library);
  lists.TypeLibraryList.Add(scratch_ / "missing.tlb");
  String log("before\r\n");
  RegisterComServers(lists, log);

  const std::string text = Std(log);
  const std::string expected_servers =
      "before\r\n"
      "Registering COM File \"" +
      Std(Fixture("com_server.dll")) +
      "\"...OK\r\n"
      "Registering COM File \"" +
      Std(Fixture("version_untranslated.dll")) +
      "\"...GetProcAddress(\"DllRegisterServer\") Failed\r\n"
      "Registering COM File \"" +
      Std(scratch_ / "missing.dll") +
      "\"...LoadLibrary() Failed\r\n"
      "Registering COM File \"" +
      Std(Fixture("com_server.dll")) +
      "\"...OK\r\n"
      "Registering Type Library \"" +
      Std(library) +
      "\"...OK\r\n"
      "Registering Type Library \"" +
      Std(scratch_ / "missing.tlb") + "\"...FAILED\r\n";
  // Only the prefix is compared: after FAILED comes the system's text for the missing file, which
  // differs between systems.
  EXPECT_EQ(text.substr(0, expected_servers.size()), expected_servers);
  // Then the system's text for the failure, if it has one, and a line end.
  EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) << text;

  UniqueRegistryKey key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kFixtureKey, 0, KEY_READ, key.Put()), ERROR_SUCCESS);
  DWORD count = 0, size = sizeof(count);
  RegQueryValueExA(key.Get(), "Registered", nullptr, nullptr, reinterpret_cast<BYTE*>(&count),
                   &size);
  // The fixture server counts its registrations in Registered, so the two OK lines for
  // com_server.dll give 2.
  EXPECT_EQ(count, 2u);
  // The win32 key under version 1.2, locale 0, holds the path the library was registered from.
  EXPECT_EQ(DefaultText(HKEY_CLASSES_ROOT, std::string(kLibraryKey) + "\\1.2\\0\\win32"),
            Std(library));
}

TEST_F(ComRegistrationTest, UnregisteringCallsTheServersOwnExport) {
  FilePhaseLists lists;
  lists.ComServerList.Add(Fixture("com_server.dll"));
  String log;
  RegisterComServers(lists, log);
  // Registration made the fixture key, so its removal below shows that the server's own
  // DllUnregisterServer ran.
  ASSERT_TRUE(KeyExists(HKEY_CURRENT_USER, kFixtureKey));
  EXPECT_TRUE(UnregisterComServer(Fixture("com_server.dll")));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kFixtureKey));
  // False both when the module lacks the export and when it cannot be loaded.
  EXPECT_FALSE(UnregisterComServer(Fixture("version_untranslated.dll")));
  EXPECT_FALSE(UnregisterComServer(scratch_ / "missing.dll"));
}

TEST_F(ComRegistrationTest, ATypeLibraryIsRegisteredAndUnregisteredByItsOwnIdentity) {
  const String library = scratch_ / "fixture.tlb";
  ASSERT_TRUE(MakeTypeLibrary(library));
  ASSERT_TRUE(RegisterTypeLibraryFile(library));
  EXPECT_EQ(DefaultText(HKEY_CLASSES_ROOT, std::string(kLibraryKey) + "\\1.2"),
            "QeluFixtureLibrary");
  EXPECT_TRUE(UnregisterTypeLibraryFile(library));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, (std::string(kLibraryKey) + "\\1.2").c_str()));
  EXPECT_FALSE(RegisterTypeLibraryFile(scratch_ / "missing.tlb"));
  EXPECT_FALSE(UnregisterTypeLibraryFile(scratch_ / "missing.tlb"));
  // A path of MAX_PATH characters also gives false.
  EXPECT_FALSE(RegisterTypeLibraryFile(String(std::string(MAX_PATH, 'x').c_str())));
}

}  // namespace
}  // namespace qelu
