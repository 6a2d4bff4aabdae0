/*
 * Starts an uninstallation from the product's key under HKEY_LOCAL_MACHINE. OpenUninstallation
 * first checks that the key exists, then opens it into the state. ReadStoredValues copies the
 * key's values into the run and the state. After that, the product flags choose automatic mode,
 * the PATH directory and whether a background window is made, and Uninstall.DAT is read into the
 * state. The run ends up pointing at the state's SharedDir and Texts, so the state must stay alive
 * for as long as the run uses them.
 */
#include "uninstall/uninstall_opening_win32.h"

#include "archive/archive_settings.h"
#include "core/path.h"
#include "core/run_win32.h"
#include "core/string_ids.h"
#include "desktop/autoexec_path_win32.h"
#include "ui/background_window_win32.h"
#include "uninstall/removal_scope.h"
#include "uninstall/uninstall_data_file_win32.h"
#include "uninstall/uninstall_key_values.h"

namespace qelu {
namespace {

// The run's values from the key, in the order the installation wrote them; false when the key
// names no installation directory.
bool ReadStoredValues(Run& run, UninstallerState& state) {
  const RegistryKey& key = state.Key;
  run.ProductName = key.ReadText("DisplayName", "", 0);
  // A missing or empty DisplayName falls back to the key name, so error boxes still name
  // something.
  if (run.ProductName.IsBlank()) run.ProductName = state.KeyName;
  run.InstallDir = key.ReadText("InstallLocation", "", 0);
  // The flags are stored as decimal text (the registration test expects "4" for kFlagUninstall)
  // and become bits here.
  run.ProductFlags = static_cast<uint64_t>(key.ReadText("ProductFlags", "", 0).ToInt64());
  state.UninstallSubdir = key.ReadText("UninstallSubdir", "", 0);
  // For example, InstallLocation "C:\Prod" and UninstallSubdir "Uninst" give the uninstall
  // directory below the install directory.
  run.UninstallDir = JoinPath(run.InstallDir, state.UninstallSubdir);
  state.ProductFonts = key.ReadText("ProductFonts", "", 0);
  state.ShortcutMode = key.ReadInteger("ShortcutMode", 0, 0);
  state.SharedDir = key.ReadText("SharedPath", "", 0);
  // The run points into the state; StateInForce in RunUninstaller clears this pointer before the
  // state goes away.
  run.SharedDir = &state.SharedDir;
  state.UninstallerPath =
      InstalledUninstallerPath(key.ReadText("UninstallString", "", 0), state.KeyName);
  // Needs the flags and UninstallDir just read, so it must stay after them.
  TakeStoredAppearance(key, run.ProductFlags, run.UninstallDir);
  // Only a blank InstallLocation makes the key count as corrupt; every other value may be absent
  // and reads as its default.
  return !run.InstallDir.IsBlank();
}

}  // namespace

bool OpenUninstallation(Run& run, const String& key_name, UninstallerState& state) {
  state.KeyName = key_name;
  const String key_path = UninstallKeyPath(key_name);
  // Checking for the key first means OpenOrCreate below never creates a key for a product that is
  // not installed; a blank name is refused before any lookup.
  if (key_name.IsBlank() || !RegistryKey::KeyExists(HKEY_LOCAL_MACHINE, key_path.c_str())) {
    ShowError(kNoSuchProduct, {key_name});
    return false;
  }
  if (state.Key.OpenOrCreate(HKEY_LOCAL_MACHINE, key_path.c_str(), 0) ==
      RegistryOpenResult::kFailed) {
    ShowError(kUninstallKeyInaccessible, {key_name});
    return false;
  }
  if (!ReadStoredValues(run, state)) {
    // Names the product by DisplayName, or by the key name when DisplayName is blank.
    ShowError(kUninstallKeyCorrupt, {run.ProductName});
    return false;
  }
  if (Has(run.ProductFlags, kFlagAutomaticUninstall)) run.AutomaticMode = true;
  if (Has(run.ProductFlags, kFlagAddToPath)) {
    state.AutoexecDirectory = AutoexecPathDirectory(run.InstallDir);
  }
  if (!Has(run.ProductFlags, kFlagNoBackground)) run.MainWindow = CreateMainWindow(run.Instance);

  // UninstallDataPath depends on the run's directories, so this read must follow ReadStoredValues;
  // its result is not checked.
  ReadUninstallData(UninstallDataPath(run), state.Data);
  run.Texts = &state.Texts;
  return true;
}

void ConfirmUninstallation(const RunValues& run) {
  if (run.AutomaticMode) return;
  if (AskLocalized(LocalizedText(kUninstallQuestion), kUninstallingCaption,
                   MB_YESNO | MB_ICONQUESTION) != IDYES) {
    EndCancelledByUser();
  }
}

}  // namespace qelu
