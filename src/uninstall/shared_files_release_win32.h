#pragma once
// The product's share of its shared files given back: each count under SharedDLLs goes down by
// one, and the product that takes it to 0 unregisters the file and deletes it.
#include "core/registry_win32.h"
#include "core/run_win32.h"
#include "core/string.h"
#include "uninstall/protected_folders_win32.h"

namespace qelu {

inline constexpr char kSharedCountsFailure[] =
    "REGISTRY ERROR:  Unable to adjust shared file reference counts.\r\n\r\n";

// Works through the "SharedFiles" value of product_key (the product's open Uninstall key). After
// each entry the value keeps only the entries not yet handled, so that a later run cannot lower a
// count twice. A SharedDLLs key that cannot be opened adds its paragraph to failures and leaves
// the value. The shared directory is then removed when it is empty. The run's ProductFlags and
// mode decide whether a file is asked about before it is deleted.
void ReleaseSharedFiles(const RunValues& run, RegistryKey& product_key, const String& shared_dir,
                        const ProtectedFolders& protected_folders, String& failures);

}  // namespace qelu
