#pragma once
// The version text of a file as the overwrite decision compares it: the "FileVersion" string of
// the version resource, cleaned up and optionally padded so that its components also compare
// character by character. Free of platform calls; version_resource.h reads the resource.
#include "core/string.h"

namespace qelu {

// Each component of a normalised version text has at least this many digits.
inline constexpr int kVersionComponentWidth = 10;

// The 4 bytes of the translation used when a resource has no table: language 0x0409 (U.S.
// English), code page 0x04E4 (Windows Latin-1), each a little-endian word.
String DefaultVersionTranslation();
// "%04X%04X" of the language and code-page words of entry index ("040904E4"); empty when the
// table has no such entry.
String VersionTranslationText(const String& translations, int index);
// A string value as the resource reports it: the NULs that end it inside its length go.
void RemoveTrailingNuls(String& value);
// Commas become dots and space, TAB, CR and LF go ("5, 0, 2195, 1" gives "5.0.2195.1"); when
// normalise is asked, letters are upper-cased and every dot-separated component gets leading
// zeros up to kVersionComponentWidth characters.
String CleanVersionText(const String& raw, bool normalise);

}  // namespace qelu
