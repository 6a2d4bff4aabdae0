/*
 * Opens or makes the product's registry key under both roots. Any result but kFailed counts, and
 * one failure report names the setting when either root fails.
 */
#include "actions/product_keys_win32.h"

#include "core/registry_win32.h"
#include "core/run_win32.h"

namespace qelu {

void CreateProductKeys(Run& run, const ArchiveSettings& settings) {
  const String& name = settings.ProductRegistry;
  if (name.IsEmpty()) return;
  bool made = true;
  for (const bool per_user : {false, true}) {
    RegistryKey key;
    if (key.OpenProductKey(name.c_str(), per_user, 0) == RegistryOpenResult::kFailed) made = false;
  }
  if (!made) {
    ReportFailure(run, "Error creating registry keys:\r\n%s\r\n\r\n", {name});
  }
}

}  // namespace qelu
