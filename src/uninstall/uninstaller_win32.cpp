/*
 * Runs a whole uninstallation in a fixed order: open and confirm, the stored UninstallBatch1
 * commands, associations and fonts, listed files and directories, shared files, the product's
 * registry keys, optionally the whole install directory, and the final cleanup. The final cleanup
 * runs only when nothing failed. Each phase reads its list from the key held open in
 * UninstallerState and deletes that value afterwards, so a later run does not repeat finished
 * work. Failures collect in state.Failures, which chooses between a complete finish and a summary
 * box.
 */
#include "uninstall/uninstaller_win32.h"

#include "actions/reboot_operations_win32.h"
#include "actions/restart_windows_win32.h"
#include "archive/archive_settings.h"
#include "core/path.h"
#include "core/run_win32.h"
#include "core/string_ids.h"
#include "desktop/autoexec_path_win32.h"
#include "desktop/batch_win32.h"
#include "ui/progress_dialog_win32.h"
#include "uninstall/association_restore_win32.h"
#include "uninstall/font_removal_win32.h"
#include "uninstall/product_keys_removal_win32.h"
#include "uninstall/protected_folders_win32.h"
#include "uninstall/removal_list_win32.h"
#include "uninstall/removal_scope.h"
#include "uninstall/shared_files_release_win32.h"
#include "uninstall/uninstall_data_file_win32.h"
#include "uninstall/uninstall_key_values.h"
#include "uninstall/uninstall_opening_win32.h"
#include "uninstall/uninstaller_state_win32.h"

namespace qelu {
namespace {

constexpr unsigned kPhaseMilliseconds = 500;
constexpr uint32_t kCentred = 0;

// The run's pointers into the state are let go when the uninstallation ends.
class StateInForce {
 public:
  explicit StateInForce(Run& run) : run_(run) {}
  // Texts and SharedDir point into RunUninstaller's local state, so they are cleared before that
  // state is destroyed.
  ~StateInForce() {
    run_.Texts = nullptr;
    run_.SharedDir = nullptr;
  }
  StateInForce(const StateInForce&) = delete;
  StateInForce& operator=(const StateInForce&) = delete;

 private:
  Run& run_;
};

void RunStoredBatch(Run& run, UninstallerState& state, const char* name, const String& directory,
                    bool hide) {
  // The value is deleted even when it is empty, so the commands run at most once.
  const String commands = state.Key.ReadText(name, "", 0);
  if (!commands.IsEmpty()) RunBatch(run, directory, hide, commands);
  (void)state.Key.DeleteValue(name);
}

void RemoveFontsAndAssociations(Run& run, UninstallerState& state) {
  // The progress numbers rise through the phases: 1, 5, then 90 and 95 further on.
  if (!state.Data.Associations.IsEmpty()) {
    SetProgressStep(run, kProgressRemovingAssociations, 1);
    RestoreAssociations(state.Data.Associations, run.ProductName, run.InstallDir);
    PaceStep(kPhaseMilliseconds);
  }
  if (!state.ProductFonts.IsEmpty()) {
    SetProgressStep(run, kProgressRemovingFonts, 5);
    RemoveProductFonts(run, state.ProductFonts);
    (void)state.Key.DeleteValue("ProductFonts");
    PaceStep(kPhaseMilliseconds);
  }
}

void RemoveFilesAndDirectories(Run& run, UninstallerState& state,
                               const ProtectedFolders& protected_folders,
                               UninstalledProduct& product) {
  SetPaceMark();
  // Emptied first so the Uninstall.DAT rewritten below lists only entries added during this
  // removal, plus MadeParents.
  run.Removals.Reset();
  Vector<String> directories;
  RemoveListedFiles(run, state.Data.Removals, directories, state.Failures);
  // They can only go after the installation directory, which the self-removal takes; listed
  // again, a run that leaves something behind still knows them the next time.
  product.MadeParents = FoldersAbove(directories, run.InstallDir);
  for (const String& parent : product.MadeParents) {
    run.Removals.Add(parent, UninstallEntryKind::Directory);
  }
  // directories is moved in here and is not used afterwards.
  RemoveListedDirectories(run, std::move(directories), protected_folders);
  PaceStep(kPhaseMilliseconds);
  SetProgressStep(run, kProgressCleaningUp, 90);
  (void)RemoveFile(JoinPath(run.UninstallDir, "Install.LOG"), 0);
  // Only what failed is left to list, with the texts and the associations not read this time.
  (void)WriteUninstallData(run, state.Data.UnreadAssociations);
  // Emptied again after the data file is written, so later phases add nothing to it.
  run.Removals.Reset();
  // The start menu folder is read from the key and removed according to the stored ShortcutMode.
  RemoveStartMenuFolder(state.Key.ReadText("ProductStartMenu", "", 0), state.ShortcutMode,
                        protected_folders);
}

void RemoveProductRegistry(const Run& run, UninstallerState& state) {
  PaceStep(kPhaseMilliseconds);
  SetProgressStep(run, kProgressRemovingRegistry, 95);
  // Like the batches, the list is removed from the key once acted on.
  RemoveProductKeys(state.Key.ReadText("ProductRegistry", "", 0));
  (void)state.Key.DeleteValue("ProductRegistry");
  PaceStep(kPhaseMilliseconds);
}

// The whole installation directory only when it is a product's own folder: whatever its
// spelling, a root, a system directory or a special folder would take far more than the product.
void RemoveWholeInstallDir(const Run& run, const ProtectedFolders& protected_folders) {
  if (!Has(run.ProductFlags, kFlagUninstallWholeInstallDir)) return;
  if (protected_folders.Contains(run.InstallDir)) return;
  (void)RemoveDirectoryTree(run.InstallDir, 0);
}

void FinishCompleteRemoval(Run& run, UninstallerState& state) {
  (void)RemoveFile(UninstallDataPath(run), 0);
  if (Has(run.ProductFlags, kFlagAddToPath)) {
    const String message = ModifyAutoexecPath(false, run.InstallDir, state.AutoexecDirectory);
    if (!run.AutomaticMode) ShowErrorText(message);
  }
  // The drive's root: the installation directory is gone by now.
  String drive_root = DrivePart(run.InstallDir);
  // Only a plain root such as "C:\" (3 characters) is kept; any other form, for example a UNC
  // path, gives the batch an empty directory.
  if (drive_root.Length() != 3) drive_root.Clear();
  RunStoredBatch(run, state, "UninstallBatch2", drive_root,
                 Has(run.ProductFlags, kFlagHideUninstallBatch2));
  // The handles are closed before the product's key itself is deleted.
  state.Key.CloseAll();
  (void)RegistryKey::DeleteKeyByPath(HKEY_LOCAL_MACHINE, UninstallKeyPath(state.KeyName), 0);
}

bool Conclude(Run& run, const UninstallerState& state) {
  // Any failure returns false, and in that case no restart is offered and no outcome is set.
  if (!state.Failures.IsEmpty()) {
    if (!run.AutomaticMode) {
      AskLocalized(LocalizedText(kUninstallFailureSummary, {state.Failures}), kQuestionCaption,
                   MB_ICONEXCLAMATION, run.MainWindow);
    }
    return false;
  }
  if (!run.AutomaticMode) {
    AskLocalized(LocalizedText(kUninstallCompletionMessage), kUninstallCompletionCaption,
                 MB_ICONINFORMATION);
  }
  if (Has(run.ProductFlags, kFlagOfferRestart)) {
    // Automatic mode restarts without asking.
    if (run.AutomaticMode || AskLocalized(LocalizedText(kUninstallRestartQuestion),
                                          kQuestionCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      (void)RestartWindows(kRestartReboot, false);
    }
  }
  // The outcome is set only on this complete path.
  run.Outcome = FinishedOutcome(run);
  return true;
}

}  // namespace

bool RunUninstaller(Run& run, const String& key_name, UninstalledProduct& product) {
  UninstallerState state;
  // Declared after state, so it is destroyed first and clears the run's pointers while the state
  // still exists.
  StateInForce in_force(run);
  // Fails before any progress dialog opens; ConfirmUninstallation may end the process instead of
  // returning.
  if (!OpenUninstallation(run, key_name, state)) return false;
  ConfirmUninstallation(run);
  OpenProgressDialog(run, kCentred);

  RunStoredBatch(run, state, "UninstallBatch1", run.InstallDir,
                 Has(run.ProductFlags, kFlagHideUninstallBatch1));
  RemoveFontsAndAssociations(run, state);
  // One set of protected folders is shared by every phase that removes directories.
  const ProtectedFolders protected_folders;
  RemoveFilesAndDirectories(run, state, protected_folders, product);
  ReleaseSharedFiles(run, state.Key, state.SharedDir, protected_folders, state.Failures);
  RemoveProductRegistry(run, state);
  RemoveWholeInstallDir(run, protected_folders);
  // Without this complete removal, Uninstall.DAT and the key both stay for a later attempt.
  if (state.Failures.IsEmpty()) FinishCompleteRemoval(run, state);

  state.Key.CloseAll();
  CloseProgressDialog(run);
  // The product is filled in whether or not anything failed.
  product.InstallDir = run.InstallDir;
  product.UninstallSubdir = state.UninstallSubdir;
  product.UninstallerPath = state.UninstallerPath;
  return Conclude(run, state);
}

}  // namespace qelu
