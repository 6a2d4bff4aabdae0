#pragma once
// For the Win32 tests of delayed file operations: the session manager's pending renames read as
// one text, and kept as they were around a test that adds to them.
#include <windows.h>

#include <string>

#include "core/unique_handle_win32.h"

namespace qelu {

inline constexpr char kSessionManagerKey[] = "System\\CurrentControlSet\\Control\\Session Manager";
inline constexpr char kPendingRenamesValue[] = "PendingFileRenameOperations";

// The raw value, NULs included; empty when there is none.
inline std::string PendingRenamesData() {
  UniqueRegistryKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_READ, key.Put()) !=
      ERROR_SUCCESS) {
    return "";
  }
  DWORD size = 0, type = 0;
  std::string data;
  if (RegQueryValueExA(key.Get(), kPendingRenamesValue, nullptr, &type, nullptr, &size) ==
      ERROR_SUCCESS) {
    data.resize(size);
    RegQueryValueExA(key.Get(), kPendingRenamesValue, nullptr, &type,
                     reinterpret_cast<BYTE*>(data.data()), &size);
    data.resize(size);
  }
  return data;
}

// The pending renames as one text, NULs shown as '|'.
inline std::string PendingRenames() {
  std::string data = PendingRenamesData();
  for (char& c : data) {
    if (c == '\0') c = '|';
  }
  return data;
}

// Puts the pending renames back as they were when it was made.
class SavedPendingRenames {
 public:
  SavedPendingRenames() {
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_ALL_ACCESS, key_.Put());
    DWORD size = 0;
    had_value_ = RegQueryValueExA(key_.Get(), kPendingRenamesValue, nullptr, nullptr, nullptr,
                                  &size) == ERROR_SUCCESS;
    if (had_value_) saved_ = PendingRenamesData();
  }
  ~SavedPendingRenames() {
    if (had_value_) {
      RegSetValueExA(key_.Get(), kPendingRenamesValue, 0, REG_MULTI_SZ,
                     reinterpret_cast<const BYTE*>(saved_.data()),
                     static_cast<DWORD>(saved_.size()));
    } else {
      RegDeleteValueA(key_.Get(), kPendingRenamesValue);
    }
  }
  SavedPendingRenames(const SavedPendingRenames&) = delete;
  SavedPendingRenames& operator=(const SavedPendingRenames&) = delete;

 private:
  UniqueRegistryKey key_;
  bool had_value_ = false;
  std::string saved_;
};

}  // namespace qelu
