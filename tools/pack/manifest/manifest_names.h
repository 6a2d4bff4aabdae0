#pragma once
// The names a manifest uses for the archive's options and enumerations. The same tables serve
// reading a manifest and printing one (inspect), so the two always agree.
#include "tools/pack/manifest/name_table.h"

namespace qelu::pack {

// ProductFlags, one name per bit that changes what the installer or the uninstaller does.
// kFlagMasterProduct is not here: it is set exactly when the manifest names a master product.
extern const NameTable kOptionNames;
// OsClass values of ExcludedSystems.
extern const NameTable kSystemNames;
extern const NameTable kProgressPositionNames;
extern const NameTable kTitlePositionNames;
extern const NameTable kStretchModeNames;
extern const NameTable kShortcutModeNames;
extern const NameTable kDeletionConditionNames;
extern const NameTable kUninstallValueTypeNames;
extern const NameTable kDestinationNames;
// The install condition, FileFlags bits 2 and 3 together.
extern const NameTable kInstallConditionNames;
extern const NameTable kAttributeNames;

}  // namespace qelu::pack
