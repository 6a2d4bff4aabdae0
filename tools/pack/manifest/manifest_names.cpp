#include "tools/pack/manifest/manifest_names.h"

namespace qelu::pack {
namespace {

constexpr uint64_t Bit(int n) { return uint64_t{1} << n; }

constexpr NamedValue kOptions[] = {
    {Bit(0), "refuse_if_installed"},
    {Bit(1), "uninstaller_start_menu_shortcut"},
    {Bit(2), "uninstall"},
    {Bit(4), "uninstall_asks_before_fonts"},
    {Bit(5), "compress_data"},
    {Bit(6), "always_write_log"},
    {Bit(7), "choose_directory"},
    {Bit(8), "automatic"},
    {Bit(9), "uninstall_automatic"},
    {Bit(10), "uninstall_removes_install_dir"},
    {Bit(11), "replace_new_files_at_restart"},
    {Bit(12), "add_to_path"},
    {Bit(14), "restart_required"},
    {Bit(15), "use_background_bitmap"},
    {Bit(17), "uninstall_asks_before_shared_files"},
    {Bit(18), "verify_files"},
    {Bit(19), "clear_attributes_on_retry"},
    {Bit(20), "log_each_file"},
    {Bit(21), "no_cancel"},
    {Bit(22), "no_completion_message"},
    {Bit(23), "hide_pre_install_batch"},
    {Bit(24), "hide_post_install_batch"},
    {Bit(25), "hide_exit_batch"},
    {Bit(26), "hide_uninstall_batch1"},
    {Bit(27), "hide_uninstall_batch2"},
    {Bit(28), "no_reinstall_question"},
    {Bit(29), "no_background_window"},
    {Bit(31), "confirm_directory"},
    {Bit(32), "check_stub_checksum"},
    {Bit(33), "uninstaller_desktop_shortcut"},
    {Bit(35), "errors_in_automatic_mode"},
    {Bit(36), "compare_installed_version"},
    {Bit(37), "refuse_network_directories"},
    {Bit(38), "uninstaller_shortcut_in_uninstall_dir"},
    {Bit(40), "cover_screen"},
    {Bit(41), "ask_restart_in_automatic_mode"},
    {Bit(42), "language_keeps_title"},
    {Bit(43), "no_start_question"},
    {Bit(44), "warn_below_minimum_upgrade_version"},
    {Bit(45), "uninstall_offers_restart"},
};

constexpr NamedValue kSystems[] = {
    {1, "other"}, {2, "win32s"},    {4, "win95"},   {8, "win98"},     {16, "winme"}, {32, "nt3"},
    {64, "nt4"},  {128, "win2000"}, {256, "winxp"}, {512, "win2003"}, {1024, "nt6"},
};

constexpr NamedValue kProgressPositions[] = {
    {0, "center"},       {1, "top_left"},    {2, "top_center"},
    {3, "top_right"},    {4, "bottom_left"}, {5, "bottom_center"},
    {6, "bottom_right"}, {7, "middle_left"}, {8, "middle_right"},
};

constexpr NamedValue kTitlePositions[] = {
    {0, "none"},        {1, "top_left"},      {2, "top_center"},   {3, "top_right"},
    {4, "bottom_left"}, {5, "bottom_center"}, {6, "bottom_right"},
};

constexpr NamedValue kStretchModes[] = {
    {0, "stretch"},
    {1, "fit"},
    {2, "multiples"},
    {3, "tile"},
};

constexpr NamedValue kShortcutModes[] = {
    {0, "current_user"},
    {1, "all_users"},
};

constexpr NamedValue kDeletionConditions[] = {
    {0, "always"},     {1, "date_equal"},    {2, "date_on_or_after"}, {3, "date_on_or_before"},
    {4, "size_equal"}, {5, "size_at_least"}, {6, "size_at_most"},
};

constexpr NamedValue kUninstallValueTypes[] = {
    {1, "string"},
    {2, "expandable_string"},
    {4, "number"},
};

constexpr NamedValue kDestinations[] = {
    {0, "install_dir"},
    {1, "shared_dir"},
    {4, "fonts"},
    {5, "install_dir_startup"},
    {6, "system"},
    {7, "system_com_server"},
    {8, "system_type_library"},
    {9, "install_dir_versioned"},
};

constexpr NamedValue kInstallConditions[] = {
    {0x0, "always"},
    {0x4, "never"},
    {0x8, "if_exists"},
    {0xC, "if_missing"},
};

constexpr NamedValue kAttributes[] = {
    {0x1, "read_only"}, {0x2, "hidden"},      {0x4, "system"},     {0x20, "archive"},
    {0x80, "normal"},   {0x100, "temporary"}, {0x1000, "offline"}, {0x2000, "not_content_indexed"},
};

}  // namespace

const NameTable kOptionNames = kOptions;
const NameTable kSystemNames = kSystems;
const NameTable kProgressPositionNames = kProgressPositions;
const NameTable kTitlePositionNames = kTitlePositions;
const NameTable kStretchModeNames = kStretchModes;
const NameTable kShortcutModeNames = kShortcutModes;
const NameTable kDeletionConditionNames = kDeletionConditions;
const NameTable kUninstallValueTypeNames = kUninstallValueTypes;
const NameTable kDestinationNames = kDestinations;
const NameTable kInstallConditionNames = kInstallConditions;
const NameTable kAttributeNames = kAttributes;

}  // namespace qelu::pack
