#pragma once
// The system's list of installed fonts: the registry side, loading into the running system and
// the change broadcast. Every failure here is silent; an installation or removal goes on.
#include "core/string.h"

namespace qelu {

// The font list key under HKEY_LOCAL_MACHINE for this system's family (NT or 9x).
const char* FontListKeyPath();

// Enters face_name with the bare file name into the font list, creating the key when missing.
bool RegisterFontName(const String& face_name, const String& file_name);
// Deletes face_name from the font list; false when the key cannot be opened or the value stays.
bool UnregisterFontName(const String& face_name);

// RegisterFontName and AddFontResourceA for a font just written to the fonts directory.
void InstallSystemFont(const String& face_name, const String& file_name);
// UnregisterFontName and RemoveFontResourceA, before the caller deletes the file.
void RemoveSystemFont(const String& face_name, const String& file_name);

// WM_FONTCHANGE to every top-level window.
void BroadcastFontChange();

}  // namespace qelu
