#pragma once
// The product's entry in the system's list of installed programs: the uninstaller executable in
// the uninstall directory and the product's key under the Uninstall key; and the look at that key
// that tells an installation about an earlier one, or about a master product.
#include <cstdint>

#include "actions/write_installed_file_win32.h"
#include "archive/archive_settings.h"
#include "core/date_time.h"
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// The single way an installed file is written, WriteInstalledFile; tests hand in their own.
using WriteInstalledFileFunction = WriteOutcome (*)(Run& run, const String& path,
                                                    const void* content, int size,
                                                    const DateTime& file_time, String& report,
                                                    uint32_t attributes, bool existed_before);

// The texts of the earlier phases that the key carries.
struct UninstallKeyTexts {
  String SharedFiles;   // the shared-files text of the counting phase
  String ProductFonts;  // the fonts installed, for the uninstaller to remove
  String DisplayTitle;  // the background window's title
};

// The run's UninstallDir joined with the archive's uninstaller file name.
String UninstallerPath(const RunValues& run, const ArchiveSettings& settings);

// Writes the uninstaller image through write_installed_file, then every value of the product's
// Uninstall key in order, and reads "UninstallString" back. A key that cannot be opened, or that
// does not give back what was written, leaves its paragraph in the run's failure report; the
// installation goes on either way.
void RegisterUninstall(Run& run, const ArchiveSettings& settings, const String& uninstaller_image,
                       const UninstallKeyTexts& texts,
                       WriteInstalledFileFunction write_installed_file);

// What an earlier installation of the product left in its Uninstall key; each text empty when
// absent.
struct PreviousInstallation {
  String InstallLocation;
  String DisplayVersion;
  String SharedFiles;
};

// Only for a product that can be uninstalled (kFlagUninstall in the run's ProductFlags); the key is
// never created by looking.
PreviousInstallation ReadPreviousInstallation(const RunValues& run, const String& key_name);

// A product counts as installed when its key holds an "UninstallString" or a
// "QuietUninstallString"; only then is install_location read ("InstallLocation").
bool IsProductInstalled(const String& key_name, String& install_location);

}  // namespace qelu
