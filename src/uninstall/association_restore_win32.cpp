#include "uninstall/association_restore_win32.h"

#include "core/registry_win32.h"
#include "desktop/shell_library_win32.h"
#include "uninstall/removal_scope.h"

namespace qelu {
namespace {

// The current key's default value from its backup; true when a backup was there and put back.
bool RestoreDefault(RegistryKey& key, const String& backup_name) {
  const String backup = key.ReadText(backup_name.c_str(), "", 0);
  if (backup.IsBlank()) return false;
  (void)key.WriteText("", backup, 0);
  (void)key.DeleteValue(backup_name.c_str());
  return true;
}

// The type's icon from its backup. Without one, an icon in the product's folder is the one the
// installation set where there was none: it goes with the folder, and so does its key when
// nothing else is in it.
void RestoreIcon(RegistryKey& key, const String& backup_name, const String& install_dir) {
  if (key.OpenSubkey("DefaultIcon", RegOpenOnly) == RegistryOpenResult::kFailed) return;
  const bool product_icon =
      !RestoreDefault(key, backup_name) &&
      IsInsideDirectory(IconFilePath(key.ReadText("", "", 0)), install_dir);
  if (product_icon) (void)key.DeleteValue("");
  key.Close();
  if (product_icon) (void)key.DeleteKey("DefaultIcon", RegOnlyIfEmpty);
}

void RestoreRecord(const AssociationRecord& record, const String& backup_name,
                   const String& install_dir) {
  RegistryKey key;
  bool extension_unrestored = true;
  if (key.OpenOrCreate(HKEY_CLASSES_ROOT, record.Extension.c_str(), RegOpenOnly) !=
      RegistryOpenResult::kFailed) {
    if (RestoreDefault(key, backup_name)) extension_unrestored = false;
    key.Close();
  }
  if (key.OpenOrCreate(HKEY_CLASSES_ROOT, record.TypeName.c_str(), RegOpenOnly) ==
      RegistryOpenResult::kFailed) {
    return;
  }
  (void)RestoreDefault(key, backup_name);
  RestoreIcon(key, backup_name, install_dir);
  if (key.OpenSubkey("shell", RegOpenOnly) != RegistryOpenResult::kFailed) {
    (void)RestoreDefault(key, backup_name);
    bool command_restored = false;
    if (key.OpenSubkey(record.Verb.c_str(), 0) != RegistryOpenResult::kFailed) {
      if (key.OpenSubkey("command", RegOpenOnly) != RegistryOpenResult::kFailed) {
        command_restored = RestoreDefault(key, backup_name);
        key.Close();
      }
      key.Close();
      if (!command_restored) (void)key.DeleteKey(record.Verb.c_str(), 0);
    }
    const bool shell_empty = !key.HasSubkeys();
    key.Close();
    if (shell_empty) (void)key.DeleteKey("shell", 0);
  }
  // The type's key is gone only when nothing the installation did not make is left in it.
  if (key.HasSubkeys()) return;
  key.Close();
  (void)RegistryKey::DeleteKeyByPath(HKEY_CLASSES_ROOT, record.TypeName, 0);
  if (extension_unrestored) {
    (void)RegistryKey::DeleteKeyByPath(HKEY_CLASSES_ROOT, record.Extension, 0);
  }
}

}  // namespace

String BackupValueName(const String& product_name) {
  String name = product_name + String(" Backup");
  for (char c : {'\\', '\r', '\n', '\t'}) name.RemoveChar(c);
  return name;
}

void RestoreAssociations(const Vector<AssociationRecord>& records, const String& product_name,
                         const String& install_dir) {
  const String backup_name = BackupValueName(product_name);
  for (const AssociationRecord& record : records) RestoreRecord(record, backup_name, install_dir);
  (void)NotifyAssociationsChanged();
}

}  // namespace qelu
