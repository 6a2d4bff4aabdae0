#pragma once
// The archive's string table as the run's source of texts (core/text_source.h): the chosen
// language's entry of an id, with its placeholders filled in.
#include <utility>
#include <vector>

#include "archive/string_table.h"
#include "core/string.h"
#include "core/text_source.h"

namespace qelu {

// Replaces every "<product>" in text with product_name and then every "<os>" with windows_dir,
// letter case ignored; a null replacement is an empty one.
void FillProductAndOs(String& text, const String* product_name, const String* windows_dir);

class StringTableTexts : public TextSource {
 public:
  // product_name and windows_dir are read at each lookup and must outlive the texts' use; either
  // may be null for an empty replacement.
  StringTableTexts(StringTable& table, const String* product_name, const String* windows_dir)
      : table_(table), product_name_(product_name), windows_dir_(windows_dir) {}

  // The text of id in the table's current language, with every "<product>" and then every "<os>"
  // (letter case ignored) replaced. The replacement is made in the stored entry, so a text keeps
  // the product name of its first lookup. An id outside the table reads as an empty text.
  String Text(int id) override;
  // The same text filled with values. The product name and the Windows directory are outside
  // texts: a '%' in them is shown as written, never taken for a conversion.
  String FilledText(int id, FillValues values) override;

 private:
  // The entry of id after the in-place replacement; null outside the table.
  String* Lookup(int id);

  StringTable& table_;
  const String* product_name_;
  const String* windows_dir_;
  // The fill template of entry, null when it held no placeholder.
  const String* FillTemplate(const String* entry) const;

  // For each entry that held a placeholder: the entry as it was filled in at its first lookup, but
  // with the replacements' percent signs doubled, so that filling shows them as written. A table
  // has few such entries: a search through them is as quick as a tree, with less code.
  std::vector<std::pair<const String*, String>> fill_templates_;
};

}  // namespace qelu
