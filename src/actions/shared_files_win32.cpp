#include "actions/shared_files_win32.h"

#include "actions/shared_files_text.h"
#include "archive/archive_settings.h"
#include "core/registry_win32.h"
#include "core/run_win32.h"

namespace qelu {
namespace {

// Counts are written back whatever a single write says: there is nothing the installation could
// do about one, and the uninstaller copes with a count that is missing or off.
void TakeBackCounts(RegistryKey& key, String previous) {
  SharedFileEntry entry;
  while (!previous.IsEmpty() && TakeSharedFileEntry(previous, entry)) {
    const char* name = entry.Path.c_str();
    const int32_t count = key.ReadInteger(name, 0, 0);
    if (count <= 1) {
      (void)key.DeleteValue(name);
    } else {
      (void)key.WriteInteger(name, static_cast<uint32_t>(count - 1), 0);
    }
  }
}

}  // namespace

void CountSharedFiles(Run& run, const Vector<String>& shared_file_list, bool reinstall,
                      String& shared_files) {
  if (!Has(run.ProductFlags, kFlagUninstall)) return;
  // With nothing to count and no counts of a previous installation to take back, the key is not
  // touched: opening it would create it on a machine that had none, and no uninstallation that
  // releases no shared file removes it again.
  if (shared_file_list.IsEmpty() && (!reinstall || shared_files.IsEmpty())) {
    shared_files.Clear();
    return;
  }
  RegistryKey key;
  if (key.OpenOrCreate(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0) == RegistryOpenResult::kFailed) {
    run.FailureReport +=
        "Registry error: unable to increment shared file reference counts.\r\n\r\n";
    return;
  }
  if (reinstall) TakeBackCounts(key, shared_files);
  shared_files.Clear();
  for (const String& entry : shared_file_list) {
    const String path = SplitSharedFileMarker(entry).Path;
    const int32_t count = key.ReadInteger(path.c_str(), 0, 0);
    (void)key.WriteInteger(path.c_str(), static_cast<uint32_t>(count) + 1, 0);
    AppendSharedFileEntry(shared_files, entry);
  }
}

}  // namespace qelu
