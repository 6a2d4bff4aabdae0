#pragma once
// The archive's localized texts: one text per string id and language, with the language names and
// the language in use.
#include "core/containers.h"
#include "core/string.h"

namespace qelu {

inline constexpr int kMaxLanguageCount = 100;
inline constexpr int kMaxStringCount = 10000;

struct StringTable {
  Vector<String> LanguageNames;
  int StringCount = 0;
  // Row-major: the text of id i in language j is Texts[i * LanguageNames.Count() + j].
  Vector<String> Texts;
  int CurrentLanguage = 0;

  int LanguageCount() const;
  // The stored text of id in language, or null outside the table.
  const String* Entry(int id, int language) const;
  String* Entry(int id, int language);
};

}  // namespace qelu
