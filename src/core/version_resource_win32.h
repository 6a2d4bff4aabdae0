#pragma once
// Reading the version resource of a file on disk: the raw block, its values, the translation table
// and the "FileVersion" text in the form the overwrite decision compares.
#include "core/string.h"

namespace qelu {

// The whole version block of file; false (and an empty block) when the file has none.
bool ReadVersionBlock(const String& file, String& block);
// The bytes that VerQueryValueA reports for sub_block.
bool QueryVersionValue(String& block, const char* sub_block, String& value);
// The translation table; false, with the default translation in translations, when the block
// has none.
bool VersionTranslations(String& block, String& translations);
// A value of the string table of the first translation; false when the file has no version
// block or no such value.
bool VersionStringValue(const String& file, const char* name, String& value);
// The cleaned "FileVersion" text (see CleanVersionText); empty when the file has none.
String FileVersionText(const String& file, bool normalise);

}  // namespace qelu
