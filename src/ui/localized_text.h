#pragma once
// Lookup of a string id in the chosen language. The archive's string table fills it in; until a
// table is loaded every id reads as an empty text, and each caller has its own fixed fallback
// where it needs one.
#include "archive/string_table.h"
#include "core/string.h"

namespace qelu {

// The text of id in the table's current language, with every "<product>" and then every "<os>"
// (letter case ignored) replaced. The replacement is made in the stored entry, so a text keeps the
// product name of its first lookup. An id outside the table reads as an empty text.
String LocalizedText(int id);

// Makes table the one LocalizedText reads (null: none). product_name and windows_dir are read at
// each lookup and must outlive the table's use.
void SetLocalizedTextTable(StringTable* table, const String* product_name,
                           const String* windows_dir);

}  // namespace qelu
