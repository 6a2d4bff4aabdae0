/*
 * Deletes the product's key below Software in the machine and user roots, then each parent toward
 * Software while it is empty.
 */
#include "uninstall/product_keys_removal_win32.h"

#include <windows.h>

#include "core/registry_win32.h"

namespace qelu {
namespace {

constexpr int kMaxDeletionsPerRoot = 20;

void RemoveUnder(HKEY root, String path) {
  unsigned flags = 0;
  for (int n = 0; n < kMaxDeletionsPerRoot; ++n) {
    if (RegistryKey::DeleteKeyByPath(root, String("Software\\") + path, flags) !=
        RegistryDeleteResult::kDeleted) {
      return;
    }
    const int slash = path.FindCharBackward('\\');
    // A path with no backslash left, such as "Maker", has no parent below Software, so the walk
    // ends after it.
    if (slash < 0) return;
    path.Truncate(slash);
    // A parent may hold other makers' or products' keys.
    flags = RegOnlyIfEmpty;
  }
}

}  // namespace

void RemoveProductKeys(const String& product_registry) {
  if (product_registry.IsBlank()) return;
  RemoveUnder(HKEY_LOCAL_MACHINE, product_registry);
  RemoveUnder(HKEY_CURRENT_USER, product_registry);
}

}  // namespace qelu
