/*
 * Checks an installation directory against the live system and the user. The text tests run with
 * the real drives, then come disk space, confirmation, creation and a write probe, and each
 * failure shows its own error box. ChooseInstallDirectory repeats the directory dialog until a
 * directory passes; RequireInstallDirectory gives a single attempt and shuts down on refusal.
 */
#include "driver/install_directory_win32.h"

#include "core/file_system_win32.h"
#include "core/path_identity_win32.h"
#include "core/string_ids.h"
#include "desktop/directory_variables_win32.h"
#include "driver/install_directory.h"
#include "ui/directory_dialog_win32.h"

namespace qelu {
namespace {

class SystemDrives : public DriveProbe {
 public:
  // DriveExists is given the letter alone as a one-character string.
  bool IsMissing(char letter) override { return !DriveExists(String(letter)); }
  bool NamesSameDirectory(const String& a, const String& b) override {
    return qelu::NamesSameDirectory(a, b);
  }
};

void ShowRefusal(DirectoryRefusal refusal, const String& directory, const String& program_files) {
  switch (refusal) {
    case DirectoryRefusal::kNone:
    // A blank entry returns without a box, so the dialog simply opens again.
    case DirectoryRefusal::kBlank:
      return;
    case DirectoryRefusal::kInvalidPath:
      // The invalid-folder text is followed by the typed directory on its own line.
      ShowError("%s\r\n%s", {LocalizedText(kInvalidFolder), directory});
      return;
    case DirectoryRefusal::kNetworkPath:
      ShowErrorText(LocalizedText(kNetworkFolder));
      return;
    case DirectoryRefusal::kDriveNotReady:
      ShowErrorText(LocalizedText(kDriveNotReady, {DriveLetter(directory)}));
      return;
    case DirectoryRefusal::kDriveRoot:
      ShowErrorText(LocalizedText(kRootFolder));
      return;
    case DirectoryRefusal::kProgramFiles:
      ShowErrorText(LocalizedText(kProgramFilesFolder, {program_files}));
      return;
  }
}

// Enough room for the files, or the user wants to go on without it.
bool DiskSpaceWillDo(const String& directory, const ArchiveHeader& header) {
  const char letter = DriveLetter(directory);
  // Only a path that begins with a drive letter is measured; a network path always passes this
  // check.
  if (!letter) return true;
  const int64_t needed = NeededDiskSpace(header.FileSizes, ClusterSize(directory));
  const uint64_t free_bytes = FreeSpace(directory);
  if (!AsksAboutDiskSpace(needed, free_bytes)) return true;
  const String text =
      LocalizedText(kLowDiskSpace, {String::ByteCountText(needed), letter,
                                    String::ByteCountText(static_cast<int64_t>(free_bytes))});
  // Yes goes on despite the shortage; No refuses the directory.
  return AskLocalized(text, kQuestionCaption, MB_YESNO | MB_ICONERROR) == IDYES;
}

// Writability is proven by creating a temporary file there; an empty name means that failed.
bool CanCreateFileIn(const String& directory) {
  const String probe = TemporaryFileName(directory);
  if (probe.IsEmpty()) return false;
  // The probe is removed again, and a failed deletion does not change the answer.
  DeleteFileA(probe.c_str());
  return true;
}

}  // namespace

bool AcceptInstallDirectory(Run& run, const ArchiveHeader& header, String& directory) {
  // The directory is trimmed in place, so the caller's copy, and the dialog's next default, loses
  // the surrounding blanks.
  directory.Trim();
  DirectoryRules rules;
  rules.RefuseNetworkPaths = Has(run.ProductFlags, kFlagRefuseNetworkPaths);
  rules.ProgramFilesDirectory = SystemDirectoryVariables().ProgramsDir();
  SystemDrives drives;
  DirectoryRefusal refusal = RefuseDirectory(directory, rules, drives);
  // No dialog follows to ask again, so an automatic run says why it stops.
  if (run.AutomaticMode && refusal == DirectoryRefusal::kBlank) {
    refusal = DirectoryRefusal::kInvalidPath;
  }
  if (refusal != DirectoryRefusal::kNone) {
    ShowRefusal(refusal, directory, rules.ProgramFilesDirectory);
    return false;
  }
  // Automatic mode never asks, so it skips the disk-space question and the confirmation and goes
  // on even with too little space.
  const bool may_ask = !run.AutomaticMode;
  if (may_ask && !DiskSpaceWillDo(directory, header)) return false;

  WaitCursorOn();
  const bool exists = DirectoryExists(directory);
  WaitCursorOff();
  if (may_ask && Has(run.ProductFlags, kFlagConfirmDirectory)) {
    const String text = LocalizedText(exists ? kFolderExists : kFolderMissing, {directory});
    if (AskLocalized(text, kDirectoryCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  }
  // Only a missing directory is created; the folders made on the way are added to
  // run.MadeInstallFolders.
  if (!exists && !CreateDirectoryChain(directory, &run.MadeInstallFolders)) {
    const String error = LastErrorText();
    String text =
        FillText("%s\r\n%s\r\n\r\n%s", {LocalizedText(kCreateFailureLeadIn), directory, error});
    // This trims the text's end, since an empty error would leave it ending in line breaks.
    text.TrimRight();
    ShowErrorText(text);
    return false;
  }
  if (!CanCreateFileIn(directory)) {
    ShowErrorText(LocalizedText(kFolderNotWritable, {directory}));
    return false;
  }
  return true;
}

String ChooseInstallDirectory(Run& run, const ArchiveHeader& header, String directory) {
  do {
    // Cancelling the dialog ends the run; a refusal has already shown its box, and the dialog
    // reopens with the trimmed entry.
    if (!RunDirectoryDialog(directory)) EndCancelledByUser();
  } while (!AcceptInstallDirectory(run, header, directory));
  return directory;
}

String RequireInstallDirectory(Run& run, const ArchiveHeader& header, String directory) {
  // A refused directory has already shown its box, and the run shuts down.
  if (!AcceptInstallDirectory(run, header, directory)) ShutdownAndExit();
  return directory;
}

}  // namespace qelu
