/*
 * Holds the English default texts of the installer's messages, keyed by string id, and serves them
 * as a vector indexed by id. The texts carry a <product> marker and printf-style conversions such
 * as %s, %d and %c kept as written, and use \r\n for line breaks. DefaultEnglishStrings builds the
 * vector from kDefaultTexts on its first call and returns that same instance on every later call.
 */
#include "tools/pack/manifest/default_strings.h"

#include <algorithm>

#include "core/string_ids.h"

namespace qelu::pack {
namespace {

// One table entry: a string id and its English text, a literal with static storage.
struct DefaultText {
  int Id;
  const char* Text;
};

// Order here does not matter, since each text is placed by its id; an id listed twice keeps the
// later text.
constexpr DefaultText kDefaultTexts[] = {
    {kProductTitle, "<product> Setup"},
    {kStartQuestion,
     "This will install <product> on your computer.\r\n\r\nDo you want to continue?"},
    {kReinstallCaption, "<product> is already installed"},
    {kPreviousInstallationFound, "A previous installation of <product> was found in:"},
    {kSameVersionInstalled, "The same version of <product> is already installed in:"},
    {kOlderVersionInstalled, "An older version of <product> is installed in:"},
    {kNewerVersionInstalled, "A newer version of <product> is installed in:"},
    {kReinstallQuestionEnd, "Do you want to install <product> over it?"},
    {kProgressPreparing, "Preparing the installation..."},
    {kAlreadyInstalled,
     "<product> is already installed on this computer and cannot be installed again."},
    {kUninstallFailureSummary, "The following items could not be removed:\r\n\r\n%s"},
    {kDirectoryPrompt, "Choose the folder into which <product> will be installed:"},
    {kMasterProductMissing, "<product> requires %s, which is not installed on this computer."},
    {kCorruptInstaller,
     "This installation program is corrupt.  This is usually caused by a faulty download, but "
     "it can also be caused by a virus on your computer.  The installation cannot proceed.\r\n"
     "\r\nDelete the corrupted installer (to prevent caching), then re-download it.  If the "
     "problem persists, check your system for viruses.\r\n\r\nError code: %d"},
    {kInvalidFolder, "The folder name is not valid:"},
    {kUninstallCompletionCaption, "<product> Uninstall"},
    {kDriveNotReady, "Drive %c: is not ready."},
    {kRootFolder, "<product> cannot be installed into the root folder of a drive."},
    {kProgramFilesFolder,
     "<product> cannot be installed directly into %s.\r\n\r\nPlease choose a subfolder."},
    {kLowDiskSpace,
     "<product> needs %s of disk space, but drive %c: has only %s free.\r\n\r\nDo you want to "
     "install anyway?"},
    {kQuestionCaption, "<product> Setup"},
    {kErrorCaption, "Error"},
    {kFolderExists,
     "The folder\r\n%s\r\nalready exists. Do you want to install <product> into it?"},
    {kFolderMissing, "The folder\r\n%s\r\ndoes not exist. Do you want to create it?"},
    {kDirectoryCaption, "Installation Folder"},
    {kCreateFailureLeadIn, "Could not create"},
    {kInsertVolume, "Please insert disk %d into drive %c: and click OK."},
    {kNextVolumeCaption, "Next Disk"},
    {kCancelQuestion, "Do you really want to cancel the installation of <product>?"},
    {kProgressDecompressing, "Decompressing files..."},
    {kVolumeNotFound, "The disk could not be found or is not the right one."},
    {kWriteFailureLeadIn, "Could not write"},
    {kProgressShortcuts, "Creating shortcuts..."},
    {kUninstallerShortcutName, "Uninstall <product>"},
    {kUninstallCompletionMessage, "<product> has been removed from your computer."},
    {kSharedFileCaption, "Remove Shared File"},
    {kProgressFinishing, "Finishing the installation..."},
    {kRestartQuestion,
     "Windows must be restarted to complete the installation of <product>.\r\n\r\nDo you want "
     "to restart now?"},
    {kDefaultShortcutName, "%s"},
    {kInstallingLabel, "Installing <product>..."},
    {kViewLogQuestion,
     "Some parts of <product> could not be installed.\r\n\r\nDo you want to view the "
     "installation log %s?"},
    {kViewLogCaption, "Installation Problems"},
    {kFinishedMessage, "<product> has been installed successfully."},
    {kFinishedCaption, "Installation Complete"},
    {kLicenseCaption, "License Agreement"},
    {kAcceptButtonText, "I &Agree"},
    {kDeclineButtonText, "I &Decline"},
    {kLicenseLabel, "Please read the following license agreement carefully:"},
    {kForwardButtonText, "&Next >"},
    {kCancelButtonText, "Cancel"},
    {kReadmeCaption, "Information"},
    {kReadmeLabel, "Please read the following information:"},
    {kBrowseButtonText, "&Browse..."},
    {kUninstallQuestion,
     "Do you want to remove <product> and all of its components from your computer?"},
    {kInstallingCaption, "<product> Setup"},
    {kUninstallingCaption, "<product> Uninstall"},
    {kFontQuestion, "Do you want to remove the font \"%s\"?"},
    {kFontCaption, "Remove Font"},
    {kFileStaysLeadIn, "Could not delete"},
    {kSharedFileQuestion,
     "The shared file\r\n%s\r\nis no longer used by any program. Do you want to remove it?"},
    {kExcludedWindows, "<product> cannot be installed on %s."},
    {kProgressChecking, "Checking the installation files..."},
    {kLicenseLeadingText, ""},
    {kReadmeLeadingText, ""},
    {kStartCaption, "<product> Setup"},
    {kNetworkFolder, "<product> cannot be installed into a network folder."},
    {kProgressRemovingFonts, "Removing fonts..."},
    {kProgressCleaningUp, "Removing folders..."},
    {kProgressRemovingRegistry, "Removing registry entries..."},
    {kProgressRemovingAssociations, "Removing file associations..."},
    {kUninstallingLabel, "Removing <product>..."},
    {kBelowMinimumUpgrade,
     "The installed version of <product> is too old to be upgraded by this installer.\r\n\r\n"
     "Click OK to replace it anyway, or Cancel to stop."},
    {kFolderNotWritable, "The folder %s cannot be written to. Please choose another folder."},
    {kUninstallRestartQuestion,
     "Windows must be restarted to finish removing <product>.\r\n\r\nDo you want to restart "
     "now?"},
    {kPasswordCaption, "Password"},
    {kPasswordLabel, "This installation is protected. Please enter the password:"},
};

}  // namespace

const std::vector<std::string>& DefaultEnglishStrings() {
  // A function-local static, initialised once on first call; C++ makes that initialisation
  // thread-safe, and the returned reference stays valid for the rest of the program.
  static const std::vector<std::string> kTexts = [] {
    int count = 0;
    // The first pass sizes the vector to the largest id plus one, so ids with no entry stay empty
    // strings, indistinguishable from entries whose text is empty.
    for (const DefaultText& text : kDefaultTexts) count = std::max(count, text.Id + 1);
    std::vector<std::string> texts(count);
    // The second pass copies each text into its id's slot.
    for (const DefaultText& text : kDefaultTexts) texts[text.Id] = text.Text;
    return texts;
  }();
  return kTexts;
}

}  // namespace qelu::pack
