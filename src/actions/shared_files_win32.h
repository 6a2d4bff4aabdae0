#pragma once
// The reference counts of shared files under the system's SharedDLLs key: each product that
// installs such a file adds one, each one removed takes one away, and only the last one deletes
// the file.
#include "core/containers.h"
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// Under HKEY_LOCAL_MACHINE; one REG_DWORD per file, named by its full path.
inline constexpr char kSharedDllsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Only for a product that can be uninstalled. shared_files comes in as the previous installation's
// shared-files text (empty when there was none) and leaves as this installation's, built from
// shared_file_list (paths with their markers). A reinstallation first takes back the counts of the
// previous text, so that installing a product over itself leaves every count where it was. When
// the key cannot be opened the run's failure report says so and the text stays as it came.
void CountSharedFiles(Run& run, const Vector<String>& shared_file_list, bool reinstall,
                      String& shared_files);

}  // namespace qelu
