#pragma once
// The corrupt-installer text: the archive's kCorruptInstaller text, or the English fallback, with
// the code.
#include "archive/archive_codes.h"
#include "core/string.h"

namespace qelu {

// Fills text (the fallback when text is null or empty) with the code's number at its first "%d"
// (core/text_fill.h): the text comes from the archive and never acts as a format.
String CorruptArchiveText(const String* text, ArchiveCode code);

}  // namespace qelu
