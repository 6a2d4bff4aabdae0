/*
 * Carries one installation from the archive in the installer's own image to the end of the
 * process. RunInstallation calls each phase in a fixed order: read the archive, ask the user its
 * questions, settle the installation directory, read the data part, write the files, then do the
 * shortcut, registry and uninstall work, run the batches and finish. InstallState carries what the
 * previous installation and the file phase learn to later phases. Run carries the directories, the
 * removal list and the failure report, and the run ends through ShutdownAndExit or
 * EndCancelledByUser. The helpers in the unnamed namespace are steps of RunInstallation and are
 * not called on their own.
 */
#include "driver/install_sequence_win32.h"

#include "actions/com_registration_win32.h"
#include "actions/deletion_lists_win32.h"
#include "actions/extract_files_win32.h"
#include "actions/file_associations_win32.h"
#include "actions/product_keys_win32.h"
#include "actions/restart_windows_win32.h"
#include "actions/shared_files_win32.h"
#include "actions/write_installed_file_win32.h"
#include "archive/data_part.h"
#include "archive/disk_file_source_win32.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/process_win32.h"
#include "core/string_ids.h"
#include "core/windows_version_win32.h"
#include "desktop/autoexec_path_win32.h"
#include "desktop/batch_win32.h"
#include "desktop/directory_variables_win32.h"
#include "desktop/shell_library_win32.h"
#include "desktop/shortcut_phase_win32.h"
#include "driver/install_decisions.h"
#include "driver/install_directory_win32.h"
#include "driver/installer_file_win32.h"
#include "driver/stop_corrupt_archive_win32.h"
#include "driver/system_font_steps_win32.h"
#include "driver/volume_files_win32.h"
#include "ui/background_window_win32.h"
#include "ui/install_log_win32.h"
#include "ui/language_dialog_win32.h"
#include "ui/password_dialog_win32.h"
#include "ui/progress_dialog_win32.h"
#include "ui/text_series_dialog_win32.h"
#include "uninstall/removal_scope.h"
#include "uninstall/uninstall_data_file_win32.h"
#include "uninstall/uninstall_registration_win32.h"

namespace qelu {
namespace {

// The installation directory when no previous installation decides it: the default one unless the
// command line named one. An automatic run judges it without a question, since nobody is there to
// see a root or the program-files directory filled; the dialog judges it when the archive asks for
// it; otherwise it is created without a word (a failure shows later, when files cannot be written).
String SettledInstallDirectory(Run& run, const InstallerArchive& archive) {
  // A non-empty command-line directory wins over the archive's default; the reference binds to
  // whichever applies and is copied on return.
  const String& directory =
      run.InstallDir.IsEmpty() ? archive.Settings.DefaultInstallDir : run.InstallDir;
  // RequireInstallDirectory ends the run itself on a refusal, so this return is always an accepted
  // directory.
  if (run.AutomaticMode) return RequireInstallDirectory(run, archive.Header, directory);
  if (Has(run.ProductFlags, kFlagChooseDirectory))
    return ChooseInstallDirectory(run, archive.Header, directory);
  (void)CreateDirectoryChain(directory, &run.MadeInstallFolders);
  return directory;
}

// The data part gathered, tested and, when compressed, expanded, each step on the progress bar.
void ReadTheDataPart(const Run& run, ByteSource& file, InstallerArchive& archive) {
  const unsigned step_delay = archive.Settings.StepDelay;
  VolumeFiles volumes(run);
  ReadDataPart(file, archive, volumes);
  PaceStep(step_delay);
  // Progress runs 2 (preparing), 36 (checking), 40 (decompressing), 90 (shortcuts), 95, then 100
  // (finishing).
  SetProgressStep(run, kProgressChecking, 36);
  TestDataPart(archive);
  PaceStep(step_delay);
  if (IsDataPartCompressed(archive.Header, archive.Settings)) {
    SetProgressStep(run, kProgressDecompressing, 40);
    ExpandData(archive);
    PaceStep(step_delay);
  } else {
    // The call is needed even for stored data, because ExpandData is what sets Records and
    // RecordsSize for the file phase; only the progress step is left out.
    ExpandData(archive);
  }
  SetPaceMark();
}

// The file records written, each on its way to the lists of the phases after them.
void InstallTheFiles(Run& run, const InstallerArchive& archive, InstallState& state) {
  SystemFontSteps fonts;
  FilePhaseInput input;
  input.Header = &archive.Header;
  // The cursor starts at offset 0 of the expanded records.
  input.Records = FileRecordCursor{archive.Records, archive.RecordsSize, 0};
  input.Directories = DirectoriesFromVariables();
  input.Fonts = &fonts;
  // A damaged record found during extraction ends the run here, as any archive fault does.
  RequireArchiveOk(ExtractFiles(run, input, state.Lists));
}

// The uninstaller next to the uninstall data, and the product's entry in the list of installed
// programs.
void RegisterForUninstall(Run& run, const InstallerArchive& archive, const InstallState& state) {
  UninstallKeyTexts texts;
  // After CountSharedFiles this holds this run's shared-files text, so counting must come before
  // this call.
  texts.SharedFiles = state.SharedFiles;
  texts.ProductFonts = state.Lists.ProductFonts;
  texts.DisplayTitle = Background().DisplayTitle;
  RegisterUninstall(run, archive.Settings, archive.UninstallerImage, texts, WriteInstalledFile);
}

// The uninstaller's self-removal takes these after the installation directory; a folder that was
// there before is not listed and stays. A reinstallation makes none: those of the first
// installation are in the Uninstall.DAT that this run replaces, and carry on from there.
void ListFoldersMadeAboveInstallDir(Run& run, bool reinstall) {
  if (reinstall) {
    UninstallDataContents previous;
    ReadUninstallData(UninstallDataPath(run), previous);
    for (const String& line : previous.Removals) {
      // Folder entries in the previous removal list carry a leading '~'; for example "~C:\Apps"
      // adds "C:\Apps" to MadeInstallFolders.
      if (line.FirstIs('~')) run.MadeInstallFolders.Add(line.Middle(1));
    }
  }
  // Only the made folders above InstallDir become removals; the installation directory itself and
  // folders below it are left out.
  for (const String& folder : FoldersAbove(run.MadeInstallFolders, run.InstallDir)) {
    run.Removals.Add(folder, UninstallEntryKind::Directory);
  }
}

// Directories that the run created and left empty go; a drive root or a directory with anything
// in it stays.
void RemoveEmptyDirectories(const Run& run, const ArchiveSettings& settings) {
  // UninstallDir is joined under InstallDir, so it is tried first and can leave InstallDir empty
  // in time for the last attempt. A failure only means the directory stays.
  for (const String* directory : {&settings.SharedDir, &run.UninstallDir, &run.InstallDir}) {
    (void)RemoveDirectoryPath(*directory);
  }
}

}  // namespace

void RefuseExcludedWindows(const ArchiveSettings& settings) {
  // ExcludedSystems is a bit mask; the run is refused when it shares any bit with the running
  // system's class.
  if ((settings.ExcludedSystems & OsClass()) == 0) return;
  ShowErrorText(LocalizedText(kExcludedWindows, {WindowsName()}));
  ShutdownAndExit();
}

void RequireMasterProduct(const Run& run, ArchiveSettings& settings) {
  if (!Has(run.ProductFlags, kFlagMasterProduct)) return;
  String location;
  if (!IsProductInstalled(settings.MasterProductName, location)) {
    ShowErrorText(LocalizedText(kMasterProductMissing, {settings.MasterProductName}));
    ShutdownAndExit();
  }
  // The "<master>" token matches in any case and is replaced by the location that
  // IsProductInstalled reported.
  if (settings.DefaultInstallDir.Compare("<master>", Case::kIgnore) == 0) {
    settings.DefaultInstallDir = location;
  }
}

void LookForPreviousInstallation(const Run& run, const ArchiveSettings& settings,
                                 InstallState& state) {
  if (!Has(run.ProductFlags, kFlagUninstall)) return;
  PreviousInstallation previous = ReadPreviousInstallation(run, settings.UninstallKeyName);
  state.PreviousLocation = previous.InstallLocation;
  state.PreviousVersion = previous.DisplayVersion;
  // The shared-files text is taken even when the location turns out missing, so the counting phase
  // still starts from it.
  state.SharedFiles = previous.SharedFiles;
  // A key whose location is blank or no longer exists counts as no previous installation, and the
  // directory is then settled as for a first install.
  state.PreviousFound =
      !state.PreviousLocation.IsEmpty() && DirectoryExists(state.PreviousLocation);
}

void AskStartQuestion(Run& run) {
  if (run.AutomaticMode || Has(run.ProductFlags, kFlagNoStartQuestion)) return;
  // Owned by the main window, unlike the later questions.
  if (AskLocalized(LocalizedText(kStartQuestion), kStartCaption, MB_YESNO | MB_ICONINFORMATION,
                   run.MainWindow) != IDYES) {
    EndCancelledByUser();
  }
}

String InstallOverPreviousInstallation(Run& run, const ArchiveSettings& settings,
                                       InstallState& state) {
  if (Has(run.ProductFlags, kFlagRefuseReinstall)) {
    // Automatic mode is cleared so that the refusal is shown even in an automatic run.
    run.AutomaticMode = false;
    ShowErrorText(LocalizedText(kAlreadyInstalled));
    ShutdownAndExit();
  }
  if (!run.AutomaticMode && !Has(run.ProductFlags, kFlagNoReinstallQuestion)) {
    // With the product version 1.4, the comparison flag picks "same" for 1.4, "older" for 1.0 and
    // "newer" for 2.0. Without the flag, or with no previous version, the plain "previous" text is
    // used.
    const int first =
        PreviousInstallationTextId(Has(run.ProductFlags, kFlagCompareInstalledVersion),
                                   state.PreviousVersion, settings.DisplayVersion);
    // Layout: first text, line break, previous location, blank line, closing question; for example
    // "3 previous\r\nC:\Old\r\n\r\n7 over it?".
    String text = LocalizedText(first);
    text.Append("\r\n");
    text.Append(state.PreviousLocation);
    text.Append("\r\n\r\n");
    text.Append(LocalizedText(kReinstallQuestionEnd));
    if (AskLocalized(text, kReinstallCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      EndCancelledByUser();
    }
    // The old-version warning comes only after Yes to the first question and never in an automatic
    // run.
    if (Has(run.ProductFlags, kFlagWarnBelowMinimumUpgrade) &&
        IsBelowMinimumUpgrade(state.PreviousVersion, settings.MinimumUpgradeVersion) &&
        AskLocalized(LocalizedText(kBelowMinimumUpgrade), kQuestionCaption,
                     MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
      EndCancelledByUser();
    }
  }
  // Set in automatic mode too; ListFoldersMadeAboveInstallDir and CountSharedFiles read it.
  state.Reinstall = true;
  return state.PreviousLocation;
}

bool WantsRestart(const Run& run) {
  // Without kFlagRestartRequired nothing happens. With it, an interactive run asks; an automatic
  // run restarts without asking unless kFlagAskRestartInAutomaticMode makes it ask.
  switch (DecideRestart(Has(run.ProductFlags, kFlagRestartRequired), run.AutomaticMode,
                        Has(run.ProductFlags, kFlagAskRestartInAutomaticMode))) {
    case RestartChoice::kNone:
      return false;
    case RestartChoice::kWithoutQuestion:
      return true;
    case RestartChoice::kAsk:
      break;
  }
  return AskLocalized(LocalizedText(kRestartQuestion), kQuestionCaption,
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void RunInstallation(Run& run, InstallerFile& file) {
  DiskFileSource source(file);
  // Lives to the end of the process, which never returns here.
  static InstallerArchive archive;
  static InstallState state;
  ArchiveSettings& settings = archive.Settings;

  // Everything after this depends on the header and settings: the product flags, AutomaticMode and
  // the localized texts are all set while the settings are read.
  LocateArchive(source, archive);
  ReadHeaderAndSettings(run, archive);
  const unsigned step_delay = settings.StepDelay;
  // The uninstaller image is built from the installer file before any question is asked, so a
  // damaged stub ends the run before the user answers anything.
  BuildUninstaller(source, archive);

  // The language is chosen before the first localized message below, because every later text
  // comes from settings.Strings.
  ChooseLanguage(run, settings.Strings, SetDisplayTitle);
  RefuseExcludedWindows(settings);
  // This must come before the directory is settled, because it may rewrite DefaultInstallDir.
  RequireMasterProduct(run, settings);
  LookForPreviousInstallation(run, settings, state);
  AskStartQuestion(run);
  if (!RunPasswordDialog(settings.Password)) EndCancelledByUser();
  if (!RunLicenseSeries(run, settings.LicenseTexts) ||
      !RunReadmeSeries(run, settings.ReadmeTexts)) {
    ShutdownAndExit();
  }
  // A previous installation that still exists overrides the command-line and default directories.
  run.InstallDir = Has(run.ProductFlags, kFlagUninstall) && state.PreviousFound
                       ? InstallOverPreviousInstallation(run, settings, state)
                       : SettledInstallDirectory(run, archive);
  run.UninstallDir = JoinPath(run.InstallDir, settings.UninstallSubdir);

  // The pre-install batch runs before the progress dialog opens and before any data is read.
  RunBatch(run, run.InstallDir, Has(run.ProductFlags, kFlagHidePreInstallBatch),
           BatchText(settings.PreInstallBatch, run.PreInstallBatchExtra));
  OpenProgressDialog(run, settings.ProgressPosition);
  SetProgressStep(run, kProgressPreparing, 2);
  ReadTheDataPart(run, source, archive);
  // Without a named subdirectory the uninstall directory is not created here.
  if (!settings.UninstallSubdir.IsEmpty()) (void)CreateDirectoryChain(run.UninstallDir);
  RequireArchiveOk(RunDeletionLists(run, settings.DeletionSpecs));
  // The list is emptied here so that the uninstall list starts with the folders made above the
  // installation directory, then takes what the later phases add.
  run.Removals.Reset();
  ListFoldersMadeAboveInstallDir(run, state.Reinstall);
  state.Lists = FilePhaseLists();
  InstallTheFiles(run, archive, state);
  if (Has(run.ProductFlags, kFlagUninstall)) {
    CountSharedFiles(run, state.Lists.SharedFileList, state.Reinstall, state.SharedFiles);
  }
  RegisterComServers(state.Lists, run.InstallLog);
  PaceStep(step_delay);
  SetProgressStep(run, kProgressShortcuts, 90);
  // Kept so that the desktop is refreshed at the end only if shortcuts were made.
  state.ShortcutsMade = RunShortcutPhase(run, settings, state.Lists.Shortcuts);
  SetProgressPercent(run, 95);
  PaceStep(step_delay);
  (void)SaveBackgroundBitmap(run, run.UninstallDir);
  CreateProductKeys(run, settings);
  // Kept for WriteUninstallData below, which records the associations for removal.
  const String associations = RegisterFileAssociations(run, settings);
  if (Has(run.ProductFlags, kFlagAddToPath)) {
    // A failed PATH change is added to the failure report; the run goes on.
    run.FailureReport +=
        ModifyAutoexecPath(true, run.InstallDir, AutoexecPathDirectory(run.InstallDir));
  }
  if (Has(run.ProductFlags, kFlagUninstall)) RegisterForUninstall(run, archive, state);
  PaceStep(step_delay);
  SetProgressStep(run, kProgressFinishing, 100);
  if (Has(run.ProductFlags, kFlagUninstall) && !WriteUninstallData(run, associations)) {
    AppendFailureReport(run.FailureReport, UninstallDataPath(run).c_str());
  }
  RunBatch(run, run.InstallDir, Has(run.ProductFlags, kFlagHidePostInstallBatch),
           BatchText(settings.PostInstallBatch, run.PostInstallBatchExtra));
  if (state.ShortcutsMade) {
    // ShortcutMode 1 refreshes the all-users desktop; any other value refreshes the user's own
    // desktop.
    DirectoryVariables& folders = SystemDirectoryVariables();
    (void)NotifyDirectoryUpdated(settings.ShortcutMode == 1 ? folders.DesktopAllDir()
                                                            : folders.DesktopDir());
  }
  PaceStep(step_delay);
  CloseProgressDialog(run);
  if (!run.RunOnExit.IsEmpty()) {
    // Logged even if the launch is later skipped because of a failure or a restart.
    run.InstallLog.AppendFormat("Launch on exit: %s\r\n", run.RunOnExit.c_str());
  }
  // Taken before the closing summary, which puts its "finished" text into an empty report.
  const bool failed = !run.FailureReport.IsEmpty();
  FinishInstallLog(run, settings.DisplayVersion, state.Reinstall, true, run.FailureReport);
  // Asked after the log is written and before the exit batch runs.
  const bool restart = WantsRestart(run);
  RunBatch(run, run.InstallDir, Has(run.ProductFlags, kFlagHideExitBatch),
           BatchText(settings.ExitBatch, run.ExitBatchExtra));
  // Done after the exit batch, so that directories the batch emptied are removed too.
  RemoveEmptyDirectories(run, settings);
  // A restart wins over the launch on exit, and the program is launched only when nothing failed.
  if (restart) {
    (void)RestartWindows(kRestartReboot, false);
  } else if (!failed && !run.RunOnExit.IsEmpty()) {
    (void)RunProgram(run.RunOnExit, 0);
  }
  if (!failed) run.Outcome = FinishedOutcome(run);
  ShutdownAndExit();
}

}  // namespace qelu
