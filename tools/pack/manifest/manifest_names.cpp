/*
 * Defines the name tables that reading and printing a manifest share, each a constexpr array of
 * value and name pairs that is exposed through a NameTable built from it. The option table is
 * copied at compile time from kProductFlagNames, so its names and order follow that table. The
 * other tables are written out here. Systems and attributes are single bits that combine into one
 * word. The install conditions are values of two bits of FileFlags. The rest are plain
 * enumerations of small integers.
 */
#include "tools/pack/manifest/manifest_names.h"

#include <array>

#include "core/product_flags.h"

namespace qelu::pack {
namespace {

// The manifest's option names are the flag table's, in its order.
constexpr auto kOptions = [] {
  // Sized from kProductFlagNames, so each entry of that table gives exactly one option. Because
  // the result is constexpr, the lambda runs at compile time.
  std::array<NamedValue, std::size(kProductFlagNames)> options{};
  for (size_t i = 0; i < options.size(); ++i) {
    options[i] = {kProductFlagNames[i].Flag, kProductFlagNames[i].ManifestName};
  }
  return options;
}();

// Each value is one bit, so a set of systems is the OR of its names' values: "win95" and "win98"
// together give 12.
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

// The values are not contiguous: 2 and 3 have no name in this table.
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

// The values are multiples of 4 because they occupy bits 2 and 3 of FileFlags. For example,
// "if_missing" is 0xC, with both bits set.
constexpr NamedValue kInstallConditions[] = {
    {0x0, "always"},
    {0x4, "never"},
    {0x8, "if_exists"},
    {0xC, "if_missing"},
};

// These are the Windows FILE_ATTRIBUTE_* bits, so an attribute set is the OR of its names, e.g.
// read_only and hidden give 0x3.
constexpr NamedValue kAttributes[] = {
    {0x1, "read_only"}, {0x2, "hidden"},      {0x4, "system"},     {0x20, "archive"},
    {0x80, "normal"},   {0x100, "temporary"}, {0x1000, "offline"}, {0x2000, "not_content_indexed"},
};

}  // namespace

// The arrays above have internal linkage, so other files reach them only through these exported
// tables.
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
