#pragma once
// Lookup of a string id in the chosen language. The archive's string table fills it in; until a
// table is loaded every id reads as an empty text, and each caller has its own fixed fallback
// where it needs one.
#include "core/string.h"

namespace qelu {

String LocalizedText(int id);

}  // namespace qelu
