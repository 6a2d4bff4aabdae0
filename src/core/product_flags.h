#pragma once
// ProductFlags, the option word of an archive's settings that the Uninstall key keeps for the
// uninstaller: one name for each bit that changes what the installer or the uninstaller does, and
// the name by which a manifest states it.
#include <cstdint>

namespace qelu {

constexpr uint64_t ProductFlagBit(int bit) { return uint64_t{1} << bit; }

// Installing over an earlier installation is refused.
inline constexpr uint64_t kFlagRefuseReinstall = ProductFlagBit(0);
// With kFlagUninstall: links to the uninstaller in the start menu, on the desktop, and in the
// uninstall directory.
inline constexpr uint64_t kFlagUninstallerInStartMenu = ProductFlagBit(1);
inline constexpr uint64_t kFlagUninstallerOnDesktop = ProductFlagBit(33);
inline constexpr uint64_t kFlagUninstallerInUninstallDir = ProductFlagBit(38);
// The installation is registered so that it can be uninstalled.
inline constexpr uint64_t kFlagUninstall = ProductFlagBit(2);
inline constexpr uint64_t kFlagCompressedData = ProductFlagBit(5);
inline constexpr uint64_t kFlagAlwaysWriteLog = ProductFlagBit(6);
inline constexpr uint64_t kFlagChooseDirectory = ProductFlagBit(7);
inline constexpr uint64_t kFlagAutomatic = ProductFlagBit(8);
inline constexpr uint64_t kFlagUninstallWholeInstallDir = ProductFlagBit(10);
// Replacement at restart also for files that did not exist before.
inline constexpr uint64_t kFlagReplaceMissingAtRestart = ProductFlagBit(11);
// The installation directory is added to the PATH (and the uninstaller takes it out again).
inline constexpr uint64_t kFlagAddToPath = ProductFlagBit(12);
// Set by the run itself when something waits for a restart; kept with the word.
inline constexpr uint64_t kFlagRestartRequired = ProductFlagBit(14);
// The background picture is drawn, and kept for the uninstaller.
inline constexpr uint64_t kFlagBackgroundBitmap = ProductFlagBit(15);
inline constexpr uint64_t kFlagMasterProduct = ProductFlagBit(16);
// Every written file is read back and compared.
inline constexpr uint64_t kFlagVerifyWrites = ProductFlagBit(18);
inline constexpr uint64_t kFlagClearBlockingAttributes = ProductFlagBit(19);
// One log line per installed file and per link.
inline constexpr uint64_t kFlagLogEveryFile = ProductFlagBit(20);
inline constexpr uint64_t kFlagNoCancel = ProductFlagBit(21);
inline constexpr uint64_t kFlagNoCompletionMessage = ProductFlagBit(22);
inline constexpr uint64_t kFlagHidePreInstallBatch = ProductFlagBit(23);
inline constexpr uint64_t kFlagHidePostInstallBatch = ProductFlagBit(24);
inline constexpr uint64_t kFlagHideExitBatch = ProductFlagBit(25);
inline constexpr uint64_t kFlagNoReinstallQuestion = ProductFlagBit(28);
inline constexpr uint64_t kFlagNoBackground = ProductFlagBit(29);
inline constexpr uint64_t kFlagConfirmDirectory = ProductFlagBit(31);
inline constexpr uint64_t kFlagTestStubChecksum = ProductFlagBit(32);
inline constexpr uint64_t kFlagErrorsInAutomaticMode = ProductFlagBit(35);
// The reinstall question says whether the installed version is older, the same or newer.
inline constexpr uint64_t kFlagCompareInstalledVersion = ProductFlagBit(36);
inline constexpr uint64_t kFlagRefuseNetworkPaths = ProductFlagBit(37);
// The background window covers the whole screen rather than the work area.
inline constexpr uint64_t kFlagCoverScreen = ProductFlagBit(40);
// A required restart is asked about even in automatic mode.
inline constexpr uint64_t kFlagAskRestartInAutomaticMode = ProductFlagBit(41);
// The language dialog leaves the background title as it is.
inline constexpr uint64_t kFlagKeepTitleWhileChoosing = ProductFlagBit(42);
inline constexpr uint64_t kFlagNoStartQuestion = ProductFlagBit(43);
// Installing over a version older than MinimumUpgradeVersion is warned about.
inline constexpr uint64_t kFlagWarnBelowMinimumUpgrade = ProductFlagBit(44);

// Bits only the uninstaller reads.
inline constexpr uint64_t kFlagAskBeforeEachFont = ProductFlagBit(4);
inline constexpr uint64_t kFlagAutomaticUninstall = ProductFlagBit(9);
inline constexpr uint64_t kFlagAskBeforeSharedFile = ProductFlagBit(17);
inline constexpr uint64_t kFlagHideUninstallBatch1 = ProductFlagBit(26);
inline constexpr uint64_t kFlagHideUninstallBatch2 = ProductFlagBit(27);
inline constexpr uint64_t kFlagOfferRestart = ProductFlagBit(45);

constexpr bool Has(uint64_t flags, uint64_t flag) { return (flags & flag) != 0; }

struct ProductFlagName {
  uint64_t Flag;
  const char* ManifestName;
};

// The manifest's name of every bit above but kFlagMasterProduct, which a manifest sets by naming
// the master product; in bit order, the order in which a printed manifest lists them.
inline constexpr ProductFlagName kProductFlagNames[] = {
    {kFlagRefuseReinstall, "refuse_if_installed"},
    {kFlagUninstallerInStartMenu, "uninstaller_start_menu_shortcut"},
    {kFlagUninstall, "uninstall"},
    {kFlagAskBeforeEachFont, "uninstall_asks_before_fonts"},
    {kFlagCompressedData, "compress_data"},
    {kFlagAlwaysWriteLog, "always_write_log"},
    {kFlagChooseDirectory, "choose_directory"},
    {kFlagAutomatic, "automatic"},
    {kFlagAutomaticUninstall, "uninstall_automatic"},
    {kFlagUninstallWholeInstallDir, "uninstall_removes_install_dir"},
    {kFlagReplaceMissingAtRestart, "replace_new_files_at_restart"},
    {kFlagAddToPath, "add_to_path"},
    {kFlagRestartRequired, "restart_required"},
    {kFlagBackgroundBitmap, "use_background_bitmap"},
    {kFlagAskBeforeSharedFile, "uninstall_asks_before_shared_files"},
    {kFlagVerifyWrites, "verify_files"},
    {kFlagClearBlockingAttributes, "clear_attributes_on_retry"},
    {kFlagLogEveryFile, "log_each_file"},
    {kFlagNoCancel, "no_cancel"},
    {kFlagNoCompletionMessage, "no_completion_message"},
    {kFlagHidePreInstallBatch, "hide_pre_install_batch"},
    {kFlagHidePostInstallBatch, "hide_post_install_batch"},
    {kFlagHideExitBatch, "hide_exit_batch"},
    {kFlagHideUninstallBatch1, "hide_uninstall_batch1"},
    {kFlagHideUninstallBatch2, "hide_uninstall_batch2"},
    {kFlagNoReinstallQuestion, "no_reinstall_question"},
    {kFlagNoBackground, "no_background_window"},
    {kFlagConfirmDirectory, "confirm_directory"},
    {kFlagTestStubChecksum, "check_stub_checksum"},
    {kFlagUninstallerOnDesktop, "uninstaller_desktop_shortcut"},
    {kFlagErrorsInAutomaticMode, "errors_in_automatic_mode"},
    {kFlagCompareInstalledVersion, "compare_installed_version"},
    {kFlagRefuseNetworkPaths, "refuse_network_directories"},
    {kFlagUninstallerInUninstallDir, "uninstaller_shortcut_in_uninstall_dir"},
    {kFlagCoverScreen, "cover_screen"},
    {kFlagAskRestartInAutomaticMode, "ask_restart_in_automatic_mode"},
    {kFlagKeepTitleWhileChoosing, "language_keeps_title"},
    {kFlagNoStartQuestion, "no_start_question"},
    {kFlagWarnBelowMinimumUpgrade, "warn_below_minimum_upgrade_version"},
    {kFlagOfferRestart, "uninstall_offers_restart"},
};

}  // namespace qelu
