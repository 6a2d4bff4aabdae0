/*
 * Releases the product's shared files one entry at a time. Each entry taken from the "SharedFiles"
 * text lowers its SharedDLLs count. Only an entry whose count reaches zero and is not marked Keep
 * is unregistered and then deleted. The text is written back after each entry, the SharedDLLs key
 * is deleted when empty, and the shared directory goes when it is empty and unprotected.
 */
#include "uninstall/shared_files_release_win32.h"

#include "actions/com_registration_win32.h"
#include "actions/reboot_operations_win32.h"
#include "actions/shared_files_text.h"
#include "actions/shared_files_win32.h"
#include "actions/type_library_win32.h"
#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "core/run_win32.h"
#include "core/string_ids.h"

namespace qelu {
namespace {

constexpr char kSharedFilesValue[] = "SharedFiles";

// Lowers the count of path by one; true when it reached 0 (or was not above it already).
bool LowerCount(RegistryKey& counts, const String& path) {
  int32_t count = counts.ReadInteger(path.c_str(), 0, 0);
  if (count < 1) return true;
  --count;
  (void)counts.WriteInteger(path.c_str(), static_cast<uint32_t>(count), RegDeleteIfEmpty);
  return count < 1;
}

void Unregister(const SharedFileEntry& entry) {
  if (entry.ComServer) (void)UnregisterComServer(entry.Path);
  if (entry.TypeLibrary) (void)UnregisterTypeLibraryFile(entry.Path);
}

bool MayDelete(const RunValues& run, const String& path) {
  if (run.AutomaticMode || !Has(run.ProductFlags, kFlagAskBeforeSharedFile)) return true;
  return AskLocalized(LocalizedText(kSharedFileQuestion, {path}), kSharedFileCaption,
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Release(const RunValues& run, RegistryKey& counts, const SharedFileEntry& entry) {
  // An entry without a count value is left alone. A count of 3 drops to 2 and stops here, while 1
  // drops to 0 and goes on.
  if (!counts.ValueExists(entry.Path.c_str()) || !LowerCount(counts, entry.Path)) return;
  // A Keep entry has its count lowered but is neither unregistered nor deleted.
  if (entry.Keep) return;
  Unregister(entry);
  if (FileExists(entry.Path) && MayDelete(run, entry.Path)) (void)RemoveFile(entry.Path, 0);
}

}  // namespace

void ReleaseSharedFiles(const RunValues& run, RegistryKey& product_key, const String& shared_dir,
                        const ProtectedFolders& protected_folders, String& failures) {
  String text = product_key.ReadText(kSharedFilesValue, "", 0);
  if (text.IsEmpty()) return;
  {
    // The inner scope ends the lifetime of counts before the key it opened is deleted below.
    RegistryKey counts;
    if (counts.OpenOrCreate(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0) ==
        RegistryOpenResult::kFailed) {
      failures += kSharedCountsFailure;
      return;
    }
    SharedFileEntry entry;
    while (!text.IsEmpty() && TakeSharedFileEntry(text, entry)) {
      Release(run, counts, entry);
      (void)product_key.WriteText(kSharedFilesValue, text, RegDeleteIfEmpty);
    }
  }
  // The last count gone, the key goes too: an installation made it on a system that had none.
  (void)RegistryKey::DeleteKeyByPath(HKEY_LOCAL_MACHINE, kSharedDllsKey, RegOnlyIfEmpty);
  if (!shared_dir.IsBlank() && !protected_folders.Contains(shared_dir)) {
    (void)RemoveDirectoryPath(shared_dir);
  }
}

}  // namespace qelu
