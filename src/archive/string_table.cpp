/*
 * Texts holds one entry per id and language, id-major, so each id takes LanguageCount()
 * consecutive entries.
 */
#include "archive/string_table.h"

namespace qelu {

int StringTable::LanguageCount() const { return static_cast<int>(LanguageNames.Count()); }

const String* StringTable::Entry(int id, int language) const {
  if (id < 0 || id >= StringCount || language < 0 || language >= LanguageCount()) return nullptr;
  const int index = id * LanguageCount() + language;
  // Texts may hold fewer entries than ids times languages; those lookups give null.
  if (index >= static_cast<int>(Texts.Count())) return nullptr;
  return &Texts[index];
}

String* StringTable::Entry(int id, int language) {
  return const_cast<String*>(static_cast<const StringTable&>(*this).Entry(id, language));
}

}  // namespace qelu
