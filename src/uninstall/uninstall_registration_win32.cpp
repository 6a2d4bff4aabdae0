#include "uninstall/uninstall_registration_win32.h"

#include "core/path.h"
#include "core/registry_win32.h"
#include "core/run_win32.h"
#include "desktop/directory_variables_win32.h"
#include "uninstall/uninstall_key_values.h"

namespace qelu {
namespace {

constexpr char kRegistrationFailure[] =
    "Unable to save the uninstall information to the registry.  Uninstall will not work "
    "properly.\r\n\r\n";

// The uninstaller has the same attributes whatever an earlier copy had.
constexpr uint32_t kNoAttributes = 0;

// A blank name would name the list of installed programs itself.
bool OpenUninstallKey(RegistryKey& key, const String& key_name, unsigned flags) {
  return !key_name.IsBlank() &&
         key.OpenOrCreate(HKEY_LOCAL_MACHINE, UninstallKeyPath(key_name).c_str(), flags) !=
             RegistryOpenResult::kFailed;
}

// Each write's own result is not looked at: reading the command line back is the test that
// counts, and a value that could not be written changes nothing the installation could mend.
bool WriteUninstallKey(const ArchiveSettings& settings, const UninstallKeyFacts& facts) {
  RegistryKey key;
  if (!OpenUninstallKey(key, settings.UninstallKeyName, 0)) return false;
  const Vector<UninstallKeyWrite> writes = UninstallKeyWrites(settings, facts);
  for (const UninstallKeyWrite& write : writes) {
    (void)key.WriteValue(write.Name.c_str(), write.Data, write.Flags);
  }
  // The first write is the command line that the list of installed programs runs.
  const UninstallKeyWrite& command = writes[0];
  Value read_back;
  return key.Read(command.Name.c_str(), read_back, 0) && read_back.Kind == kValueText &&
         read_back.Text == command.Data.Text;
}

}  // namespace

String UninstallerPath(const RunValues& run, const ArchiveSettings& settings) {
  return JoinPath(run.UninstallDir, settings.UninstallerFileName);
}

void RegisterUninstall(Run& run, const ArchiveSettings& settings, const String& uninstaller_image,
                       const UninstallKeyTexts& texts,
                       WriteInstalledFileFunction write_installed_file) {
  UninstallKeyFacts facts;
  facts.UninstallerPath = UninstallerPath(run, settings);
  facts.ProductName = run.ProductName;
  facts.InstallerPath = run.InstallerPath;
  facts.InstallDir = run.InstallDir;
  facts.ProductFlags = run.ProductFlags;
  facts.ProductFonts = texts.ProductFonts;
  facts.SharedFiles = texts.SharedFiles;
  facts.DisplayTitle = texts.DisplayTitle;
  facts.ExpandVariables = ExpandDirectoryVariables;

  (void)write_installed_file(run, facts.UninstallerPath, uninstaller_image.c_str(),
                             uninstaller_image.Length(), settings.UninstallerFileTime,
                             run.FailureReport, kNoAttributes, true);
  if (!WriteUninstallKey(settings, facts)) run.FailureReport += kRegistrationFailure;
}

PreviousInstallation ReadPreviousInstallation(const RunValues& run, const String& key_name) {
  PreviousInstallation previous;
  if (!Has(run.ProductFlags, kFlagUninstall)) return previous;
  RegistryKey key;
  if (!OpenUninstallKey(key, key_name, RegOpenOnly)) return previous;
  previous.InstallLocation = key.ReadText("InstallLocation", "", 0);
  previous.DisplayVersion = key.ReadText("DisplayVersion", "", 0);
  previous.SharedFiles = key.ReadText("SharedFiles", "", 0);
  return previous;
}

bool IsProductInstalled(const String& key_name, String& install_location) {
  RegistryKey key;
  if (!OpenUninstallKey(key, key_name, RegOpenOnly)) return false;
  if (!key.ValueExists("UninstallString") && !key.ValueExists("QuietUninstallString")) {
    return false;
  }
  install_location = key.ReadText("InstallLocation", "", 0);
  return true;
}

}  // namespace qelu
