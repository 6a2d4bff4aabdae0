#pragma once
// The ids of the archive's localized strings, one name for each text the installer or the
// uninstaller looks up, named by what the text is for. A placeholder the caller fills is noted.

namespace qelu {

// Installer: the background window and the questions before installing.
constexpr int kProductTitle = 0;
constexpr int kStartQuestion = 1;
constexpr int kReinstallCaption = 2;
// The reinstall question opens with one of these four, then the previous location and
// kReinstallQuestionEnd.
constexpr int kPreviousInstallationFound = 3;
constexpr int kSameVersionInstalled = 4;
constexpr int kOlderVersionInstalled = 5;
constexpr int kNewerVersionInstalled = 6;
constexpr int kReinstallQuestionEnd = 7;
constexpr int kAlreadyInstalled = 9;
constexpr int kMasterProductMissing = 12;  // the master product's name
constexpr int kCorruptInstaller = 13;      // the code, %d
constexpr int kExcludedWindows = 61;       // the Windows name
constexpr int kStartCaption = 65;
constexpr int kBelowMinimumUpgrade = 72;

// Captions that many boxes share.
constexpr int kQuestionCaption = 20;
constexpr int kErrorCaption = 21;

// The installation directory and its tests.
constexpr int kDirectoryPrompt = 11;  // also the folder browser's title
constexpr int kInvalidFolder = 14;
constexpr int kDriveNotReady = 16;  // the drive letter, %c
constexpr int kRootFolder = 17;
constexpr int kProgramFilesFolder = 18;  // the program-files directory
constexpr int kLowDiskSpace = 19;        // needed size, drive letter, free size
constexpr int kFolderExists = 22;        // the directory
constexpr int kFolderMissing = 23;       // the directory
constexpr int kDirectoryCaption = 24;
constexpr int kNetworkFolder = 66;
constexpr int kFolderNotWritable = 73;  // the directory

// Lead-ins of failure paragraphs.
constexpr int kCreateFailureLeadIn = 25;
constexpr int kWriteFailureLeadIn = 31;

// Volumes.
constexpr int kInsertVolume = 26;  // volume number, drive letter
constexpr int kNextVolumeCaption = 27;
constexpr int kVolumeNotFound = 30;

// Progress.
constexpr int kProgressPreparing = 8;
constexpr int kCancelQuestion = 28;
constexpr int kProgressDecompressing = 29;
constexpr int kProgressShortcuts = 32;
constexpr int kProgressFinishing = 36;
constexpr int kInstallingLabel = 39;
constexpr int kInstallingCaption = 54;
constexpr int kProgressChecking = 62;

// Links.
constexpr int kUninstallerShortcutName = 33;
constexpr int kDefaultShortcutName = 38;  // the target's file name

// The end of an installation.
constexpr int kRestartQuestion = 37;
constexpr int kViewLogQuestion = 40;  // the log's path
constexpr int kViewLogCaption = 41;
constexpr int kFinishedMessage = 42;
constexpr int kFinishedCaption = 43;

// Dialogs.
constexpr int kLicenseCaption = 44;
constexpr int kAcceptButtonText = 45;
constexpr int kDeclineButtonText = 46;
constexpr int kLicenseLabel = 47;
constexpr int kForwardButtonText = 48;
constexpr int kCancelButtonText = 49;
constexpr int kReadmeCaption = 50;
constexpr int kReadmeLabel = 51;
constexpr int kBrowseButtonText = 52;
constexpr int kLicenseLeadingText = 63;
constexpr int kReadmeLeadingText = 64;
constexpr int kPasswordCaption = 75;
constexpr int kPasswordLabel = 76;

// Uninstaller.
constexpr int kUninstallFailureSummary = 10;  // the failures
constexpr int kUninstallCompletionCaption = 15;
constexpr int kUninstallCompletionMessage = 34;
constexpr int kSharedFileCaption = 35;
constexpr int kUninstallQuestion = 53;
constexpr int kUninstallingCaption = 55;  // also the uninstall question's
constexpr int kFontQuestion = 56;         // the face name
constexpr int kFontCaption = 57;
constexpr int kFileStaysLeadIn = 58;
constexpr int kSharedFileQuestion = 59;  // the path
constexpr int kProgressRemovingFonts = 67;
constexpr int kProgressCleaningUp = 68;
constexpr int kProgressRemovingRegistry = 69;
constexpr int kProgressRemovingAssociations = 70;
constexpr int kUninstallingLabel = 71;
constexpr int kUninstallRestartQuestion = 74;

}  // namespace qelu
