#pragma once
// The corrupt-installer text: the archive's string 13, or the English fallback, with the code.
#include "archive/archive_codes.h"
#include "core/string.h"

namespace qelu {

// Fills the first "%d" of text (the fallback when text is null or empty) with code. Every other
// '%' stays as written: the text comes from the archive and must never act as a format.
String CorruptArchiveText(const String* text, ArchiveCode code);

}  // namespace qelu
