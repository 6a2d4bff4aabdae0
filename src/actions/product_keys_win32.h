#pragma once
// The product's own settings key, made empty under both HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER so
// that the installed program finds it and the uninstaller has it to delete.
#include "archive/archive_settings.h"
#include "core/run_win32.h"

namespace qelu {

// "Software\<ProductRegistry>" under both roots; nothing when the setting is empty. A key that
// cannot be made is a paragraph of the run's failure report.
void CreateProductKeys(Run& run, const ArchiveSettings& settings);

}  // namespace qelu
