#pragma once
// The install sequence: every phase of an installation run in its fixed order, from the archive
// in the installer's own file to the end of the process. The phases that the driver decides itself
// are declared here for their tests.
#include "actions/file_phase_lists.h"
#include "core/run_win32.h"
#include "core/string.h"
#include "driver/installer_archive_win32.h"

namespace qelu {

class InstallerFile;

// What the sequence learns on its way and hands to the later phases.
struct InstallState {
  // From the Uninstall key of an earlier installation of this product.
  String PreviousLocation;
  String PreviousVersion;
  String SharedFiles;  // its shared-files text; the counting phase leaves this run's in it
  bool PreviousFound = false;  // PreviousLocation names an existing directory
  bool Reinstall = false;      // this run installs over it
  bool ShortcutsMade = false;
  FilePhaseLists Lists;
};

// The installation, to its end; never returns.
[[noreturn]] void RunInstallation(Run& run, InstallerFile& file);

// A Windows version that ExcludedSystems names is refused with string 61.
void RefuseExcludedWindows(const ArchiveSettings& settings);

// With ProductFlags bit 16 the master product must be installed, else string 12 ends the run; a
// default installation directory of "<master>" becomes the master's location.
void RequireMasterProduct(const Run& run, ArchiveSettings& settings);

// With ProductFlags bit 2: what the product's Uninstall key tells of an earlier installation.
void LookForPreviousInstallation(const Run& run, const ArchiveSettings& settings,
                                 InstallState& state);

// The question before anything is done (string 1, captioned with string 65), unless the run is
// automatic or ProductFlags bit 43 leaves it out; anything but Yes ends the run.
void AskStartQuestion(Run& run);

// Over a previous installation: refused with string 9 under ProductFlags bit 0 (shown even in
// automatic mode); otherwise asked (strings 2 to 7) unless the run is automatic or bit 28 leaves
// it out, then warned about an old version under bit 44 (string 72). Any answer but Yes or OK ends
// the run. Returns the installation directory: the previous location.
String InstallOverPreviousInstallation(Run& run, const ArchiveSettings& settings,
                                       InstallState& state);

// The restart wanted at the end (ProductFlags bit 14): without a question in automatic mode unless
// bit 41 asks for one, else the question of string 37.
bool WantsRestart(const Run& run);

}  // namespace qelu
