#pragma once
// The registry wrapper of every Part that reads or writes the registry. One object holds one open
// key at a time but can descend: opening a key pushes the current one, closing returns to it. The
// object keeps the full textual path of its current key for messages.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/registry_value.h"
#include "core/string.h"
#include "core/unique_handle_win32.h"

namespace qelu {

// Results of the open operations.
enum class RegistryOpenResult : int {
  kFailed = 0,
  kOpened = 1,   // an existing key
  kCreated = 2,  // a new key
};

// Results of the delete operations.
enum class RegistryDeleteResult : int {
  kDeleted = 1,
  kNoKey = 2,  // no key open, no name, or the parent could not be opened
  kFailed = 3,
  kNotEmpty = 4,  // RegOnlyIfEmpty and the key has subkeys or values
};

// The name of a predefined root key as it begins a path ("HKEY_LOCAL_MACHINE\\"), or "" for any
// other handle.
const char* RegistryRootName(HKEY root);

class RegistryKey {
 public:
  RegistryKey() = default;
  // Innermost first, which the members' own destruction would not give.
  ~RegistryKey() { CloseAll(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  HKEY Handle() const { return key_.Get(); }
  const String& Path() const { return path_; }

  // Opens subkey of parent (a root or any open key), creating it unless RegOpenOnly. On success
  // the current key is saved and the new one becomes current.
  [[nodiscard]] RegistryOpenResult OpenOrCreate(HKEY parent, const char* subkey, unsigned flags);
  // Relative to the current key; fails when none is open.
  [[nodiscard]] RegistryOpenResult OpenSubkey(const char* subkey, unsigned flags);
  // "Software\<name>" under HKEY_CURRENT_USER (per_user) or HKEY_LOCAL_MACHINE.
  [[nodiscard]] RegistryOpenResult OpenProductKey(const char* name, bool per_user, unsigned flags);
  static bool ProductKeyExists(const char* name, bool per_user);
  static bool KeyExists(HKEY root, const char* subkey);

  // Closes the current key and returns to the one it was opened from.
  void Close();
  void CloseAll();

  // -1 when no key is open or the query fails.
  int SubkeyCount() const;
  bool HasSubkeys() const;
  // Neither subkeys nor values.
  bool IsEmpty() const;
  // Appends the names of the subkeys and returns how many. The thread's last error is success
  // when the enumeration reached its end, else the code that stopped it.
  int EnumerateSubkeys(std::vector<String>& names) const;

  bool ValueExists(const char* name) const;
  // REG_SZ and REG_EXPAND_SZ give text up to the first NUL; REG_BINARY and REG_MULTI_SZ all their
  // bytes; a 4-byte REG_DWORD an integer. A missing value under RegRequired ends the process.
  bool Read(const char* name, Value& value, unsigned flags) const;
  int32_t ReadInteger(const char* name, int32_t default_value, unsigned flags) const;
  bool ReadBool(const char* name, bool default_value, unsigned flags) const;
  String ReadText(const char* name, const char* default_value, unsigned flags) const;
  // path_and_name is a key path, a backslash and a value name. The key is only ever opened for
  // reading: looking a value up never leaves a key behind. default_value on any failure.
  static String ReadByPath(HKEY root, const String& path_and_name, const char* default_value,
                           unsigned flags);

  // RegDeleteIfEmpty turns a write of 0, an empty text or an empty block into deleting the value.
  [[nodiscard]] bool WriteInteger(const char* name, uint32_t value, unsigned flags);
  [[nodiscard]] bool WriteText(const char* name, const String& text, unsigned flags);
  [[nodiscard]] bool WriteText(const char* name, const char* text, unsigned flags);
  [[nodiscard]] bool WriteBytes(const char* name, const void* bytes, int size, unsigned flags);
  [[nodiscard]] bool WriteValue(const char* name, const Value& value, unsigned flags);

  [[nodiscard]] RegistryDeleteResult DeleteValue(const char* name);
  // Deletes subkey of the current key with everything below it, depth first.
  [[nodiscard]] RegistryDeleteResult DeleteKey(const char* subkey, unsigned flags);
  // path is a parent path, a backslash and the name of the key to delete.
  [[nodiscard]] static RegistryDeleteResult DeleteKeyByPath(HKEY root, const String& path,
                                                            unsigned flags);
  [[nodiscard]] static RegistryDeleteResult DeleteProductKey(const char* name, bool per_user,
                                                             unsigned flags);

 private:
  // A key that an open replaced as the current one, with its path.
  struct SavedKey {
    UniqueRegistryKey Key;
    String Path;
  };

  [[nodiscard]] RegistryOpenResult OpenExisting(HKEY parent, const char* subkey, REGSAM access,
                                                unsigned flags);
  void Push(HKEY parent, UniqueRegistryKey key, const char* subkey);
  bool QueryInfo(DWORD* subkeys, DWORD* values) const;
  bool SetValue(const char* name, DWORD type, const void* data, DWORD size);

  UniqueRegistryKey key_;
  String path_;
  std::vector<SavedKey> saved_keys_;
};

// The "Registry Error" box with the text of error, shown only under RegShowErrors. The thread's
// last error is left at error.
void ShowRegistryError(LONG error, unsigned flags);

}  // namespace qelu
