#include "tools/pack/manifest/default_strings.h"

namespace qelu::pack {

const std::vector<std::string>& DefaultEnglishStrings() {
  static const std::vector<std::string> kTexts = {
      /* 0 */ "<product> Setup",
      /* 1 */ "This will install <product> on your computer.\r\n\r\nDo you want to continue?",
      /* 2 */ "<product> is already installed",
      /* 3 */ "A previous installation of <product> was found in:",
      /* 4 */ "The same version of <product> is already installed in:",
      /* 5 */ "An older version of <product> is installed in:",
      /* 6 */ "A newer version of <product> is installed in:",
      /* 7 */ "Do you want to install <product> over it?",
      /* 8 */ "Preparing the installation...",
      /* 9 */ "<product> is already installed on this computer and cannot be installed again.",
      /* 10 */ "The following items could not be removed:\r\n\r\n%s",
      /* 11 */ "Choose the folder into which <product> will be installed:",
      /* 12 */ "<product> requires %s, which is not installed on this computer.",
      /* 13 */
      "This installation program is corrupt.  This is usually caused by a faulty download, but "
      "it can also be caused by a virus on your computer.  The installation cannot proceed.\r\n"
      "\r\nDelete the corrupted installer (to prevent caching), then re-download it.  If the "
      "problem persists, check your system for viruses.\r\n\r\nError code: %d",
      /* 14 */ "The folder name is not valid:",
      /* 15 */ "<product> Uninstall",
      /* 16 */ "Drive %c: is not ready.",
      /* 17 */ "<product> cannot be installed into the root folder of a drive.",
      /* 18 */ "<product> cannot be installed directly into %s.\r\n\r\nPlease choose a subfolder.",
      /* 19 */
      "<product> needs %s of disk space, but drive %c: has only %s free.\r\n\r\nDo you want to "
      "install anyway?",
      /* 20 */ "<product> Setup",
      /* 21 */ "Error",
      /* 22 */ "The folder\r\n%s\r\nalready exists. Do you want to install <product> into it?",
      /* 23 */ "The folder\r\n%s\r\ndoes not exist. Do you want to create it?",
      /* 24 */ "Installation Folder",
      /* 25 */ "Could not create",
      /* 26 */ "Please insert disk %d into drive %c: and click OK.",
      /* 27 */ "Next Disk",
      /* 28 */ "Do you really want to cancel the installation of <product>?",
      /* 29 */ "Decompressing files...",
      /* 30 */ "The disk could not be found or is not the right one.",
      /* 31 */ "Could not write",
      /* 32 */ "Creating shortcuts...",
      /* 33 */ "Uninstall <product>",
      /* 34 */ "<product> has been removed from your computer.",
      /* 35 */ "Remove Shared File",
      /* 36 */ "Finishing the installation...",
      /* 37 */
      "Windows must be restarted to complete the installation of <product>.\r\n\r\nDo you want "
      "to restart now?",
      /* 38 */ "%s",
      /* 39 */ "Installing <product>...",
      /* 40 */
      "Some parts of <product> could not be installed.\r\n\r\nDo you want to view the "
      "installation log %s?",
      /* 41 */ "Installation Problems",
      /* 42 */ "<product> has been installed successfully.",
      /* 43 */ "Installation Complete",
      /* 44 */ "License Agreement",
      /* 45 */ "I &Agree",
      /* 46 */ "I &Decline",
      /* 47 */ "Please read the following license agreement carefully:",
      /* 48 */ "&Next >",
      /* 49 */ "Cancel",
      /* 50 */ "Information",
      /* 51 */ "Please read the following information:",
      /* 52 */ "&Browse...",
      /* 53 */ "Do you want to remove <product> and all of its components from your computer?",
      /* 54 */ "<product> Setup",
      /* 55 */ "<product> Uninstall",
      /* 56 */ "Do you want to remove the font \"%s\"?",
      /* 57 */ "Remove Font",
      /* 58 */ "Could not delete",
      /* 59 */
      "The shared file\r\n%s\r\nis no longer used by any program. Do you want to remove it?",
      /* 60 */ "",
      /* 61 */ "<product> cannot be installed on %s.",
      /* 62 */ "Checking the installation files...",
      /* 63 */ "",
      /* 64 */ "",
      /* 65 */ "<product> Setup",
      /* 66 */ "<product> cannot be installed into a network folder.",
      /* 67 */ "Removing fonts...",
      /* 68 */ "Removing folders...",
      /* 69 */ "Removing registry entries...",
      /* 70 */ "Removing file associations...",
      /* 71 */ "Removing <product>...",
      /* 72 */
      "The installed version of <product> is too old to be upgraded by this installer.\r\n\r\n"
      "Click OK to replace it anyway, or Cancel to stop.",
      /* 73 */ "The folder %s cannot be written to. Please choose another folder.",
      /* 74 */
      "Windows must be restarted to finish removing <product>.\r\n\r\nDo you want to restart "
      "now?",
      /* 75 */ "Password",
      /* 76 */ "This installation is protected. Please enter the password:",
  };
  return kTexts;
}

}  // namespace qelu::pack
