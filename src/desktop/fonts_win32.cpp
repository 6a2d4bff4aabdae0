/*
 * Keeps the system's font list in the registry and the running system in step. The install and
 * remove calls pair the registry entry with loading or unloading the font file and ignore both
 * results. The change broadcast is a separate call, left for the caller to send once its changes
 * are done.
 */
#include "desktop/fonts_win32.h"

#include <windows.h>

#include "core/registry_win32.h"
#include "core/windows_version_win32.h"

namespace qelu {

// The NT family keeps its list under "Windows NT", the 9x family under "Windows"; the choice is
// made on each call.
const char* FontListKeyPath() {
  return IsNtFamily() ? "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
                      : "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";
}

bool RegisterFontName(const String& face_name, const String& file_name) {
  RegistryKey key;
  if (key.OpenOrCreate(HKEY_LOCAL_MACHINE, FontListKeyPath(), 0) == RegistryOpenResult::kFailed) {
    return false;
  }
  return key.WriteText(face_name.c_str(), file_name, 0);
}

bool UnregisterFontName(const String& face_name) {
  RegistryKey key;
  if (key.OpenOrCreate(HKEY_LOCAL_MACHINE, FontListKeyPath(), 0) == RegistryOpenResult::kFailed) {
    return false;
  }
  // Any result but kDeleted is false, so removing a name that is not in the list fails even though
  // the key opened.
  return key.DeleteValue(face_name.c_str()) == RegistryDeleteResult::kDeleted;
}

void InstallSystemFont(const String& face_name, const String& file_name) {
  (void)RegisterFontName(face_name, file_name);
  (void)AddFontResourceA(file_name.c_str());
}

void RemoveSystemFont(const String& face_name, const String& file_name) {
  (void)UnregisterFontName(face_name);
  (void)RemoveFontResourceA(file_name.c_str());
}

void BroadcastFontChange() { (void)PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0); }

}  // namespace qelu
