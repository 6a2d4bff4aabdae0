#pragma once
// For the Win32 tests of the uninstaller: a product "installed" in a scratch directory, described
// by an Uninstall key of a name no other test uses and by an Uninstall.DAT written here, and a run
// in uninstall mode whose boxes are recorded.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "core/file_test_support_win32.h"
#include "core/registry_win32.h"
#include "core/run_win32.h"
#include "core/scripted_ui_test_support_win32.h"
#include "uninstall/uninstall_key_values.h"
#include "uninstall/uninstaller_win32.h"

namespace qelu {

// The saved texts the tests' Uninstall.DAT carries, by id.
inline const std::vector<std::pair<int, std::string>>& TestSavedTexts() {
  static const std::vector<std::pair<int, std::string>> kTexts = {
      {10, "Some parts were not removed:\r\n\r\n%s"},
      {15, "Uninstall Complete"},
      {20, "Warning"},
      {34, "The product was removed."},
      {35, "Shared File"},
      {53, "Remove the product and all of its components?"},
      {55, "Uninstall"},
      {56, "Remove the font %s?"},
      {57, "Fonts"},
      {58, "Unable to delete:"},
      {59, "Delete the shared file %s?"},
  };
  return kTexts;
}

inline Value TextValue(const String& text) {
  Value value;
  value.SetText(text);
  return value;
}

class UninstallerTestBase {
 protected:
  UninstallerTestBase()
      : key_name_(String::Formatted("QELU Uninstaller Test %lu", GetCurrentProcessId())),
        install_dir_(scratch_ / "Product"),
        run_in_force_(run_) {
    run_.UninstallMode = true;
    CreateDirectoryA(install_dir_.c_str(), nullptr);
    DeleteProductKey();
  }
  ~UninstallerTestBase() { DeleteProductKey(); }

  void DeleteProductKey() const {
    (void)RegistryKey::DeleteKeyByPath(HKEY_LOCAL_MACHINE, UninstallKeyPath(key_name_), 0);
  }

  // The key as an installation leaves it; values named in extra are written after the usual ones
  // (a value of no kind deletes one of them).
  void WriteKey(uint64_t product_flags,
                std::vector<std::pair<const char*, Value>> extra = {}) const {
    RegistryKey key;
    ASSERT_NE(key.OpenOrCreate(HKEY_LOCAL_MACHINE, UninstallKeyPath(key_name_).c_str(), 0),
              RegistryOpenResult::kFailed);
    const String uninstaller = JoinPath(install_dir_, "unins.exe");
    (void)key.WriteText("UninstallString",
                        uninstaller + String(" ") + UninstallCommandArguments(key_name_), 0);
    (void)key.WriteText("DisplayName", "Test Product", 0);
    (void)key.WriteText("InstallLocation", install_dir_, 0);
    (void)key.WriteText(
        "ProductFlags",
        String::FromInteger(static_cast<int64_t>(product_flags | kFlagNoBackground)), 0);
    for (auto& [name, value] : extra) (void)key.WriteValue(name, value, RegDeleteIfEmpty);
  }

  // Uninstall.DAT with removal_list, the saved texts and the association lines.
  void WriteUninstallData(const std::string& removal_list,
                          const std::string& associations = "") const {
    std::string text = removal_list + "\r\n\r\n[Strings]\r\n";
    for (const auto& [id, saved] : TestSavedTexts()) {
      text += "~" + std::to_string(id) + "\r\n" + saved + "\r\n";
    }
    if (!associations.empty()) text += "\r\n\r\n[Associations]\r\n" + associations;
    ASSERT_TRUE(WriteRaw(DataPath(), text));
  }

  String DataPath() const { return JoinPath(install_dir_, "Uninstall.DAT"); }

  bool KeyStays() const {
    return RegistryKey::KeyExists(HKEY_LOCAL_MACHINE, UninstallKeyPath(key_name_).c_str());
  }
  std::string KeyText(const char* name) const {
    RegistryKey key;
    if (key.OpenOrCreate(HKEY_LOCAL_MACHINE, UninstallKeyPath(key_name_).c_str(), RegOpenOnly) ==
        RegistryOpenResult::kFailed) {
      return "<no key>";
    }
    return key.ValueExists(name) ? Std(key.ReadText(name, "", 0)) : "<missing>";
  }

  bool Uninstall() {
    UninstalledProduct product;
    return Uninstall(product);
  }
  bool Uninstall(UninstalledProduct& product) { return RunUninstaller(run_, key_name_, product); }

  std::vector<std::pair<std::string, std::string>> Boxes() const {
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const RecordedBox& box : ui_.Ui.Boxes) boxes.emplace_back(box.Caption, box.Text);
    return boxes;
  }

  ScratchDirectory scratch_;
  String key_name_;
  String install_dir_;
  ScopedScriptedUi ui_;
  Run run_;

 private:
  ScopedRun run_in_force_;
};

}  // namespace qelu
