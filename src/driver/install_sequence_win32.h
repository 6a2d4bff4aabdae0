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

// A Windows version that ExcludedSystems names is refused with kExcludedWindows.
void RefuseExcludedWindows(const ArchiveSettings& settings);

// With kFlagMasterProduct the master product must be installed, else kMasterProductMissing ends the
// run; a default installation directory of "<master>" becomes the master's location.
void RequireMasterProduct(const Run& run, ArchiveSettings& settings);

// With kFlagUninstall: what the product's Uninstall key tells of an earlier installation.
void LookForPreviousInstallation(const Run& run, const ArchiveSettings& settings,
                                 InstallState& state);

// The question before anything is done (kStartQuestion, captioned with kStartCaption), unless the
// run is automatic or kFlagNoStartQuestion leaves it out; anything but Yes ends the run.
void AskStartQuestion(Run& run);

// Over a previous installation: refused with kAlreadyInstalled under kFlagRefuseReinstall (shown
// even in automatic mode); otherwise asked (kReinstallCaption to kReinstallQuestionEnd) unless the
// run is automatic or kFlagNoReinstallQuestion leaves it out, then warned about an old version
// under kFlagWarnBelowMinimumUpgrade (kBelowMinimumUpgrade). Any answer but Yes or OK ends the run.
// Returns the installation directory: the previous location.
String InstallOverPreviousInstallation(Run& run, const ArchiveSettings& settings,
                                       InstallState& state);

// The restart wanted at the end (kFlagRestartRequired): without a question in automatic mode unless
// kFlagAskRestartInAutomaticMode asks for one, else the question of kRestartQuestion.
bool WantsRestart(const Run& run);

}  // namespace qelu
