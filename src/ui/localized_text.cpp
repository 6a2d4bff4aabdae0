/*
 * Serves string-table texts with every "<product>" and "<os>" filled in. Lookup fills them in
 * place in the table's stored entry, so later lookups find nothing left to replace. Before that
 * first fill, it keeps a copy filled with the same values but with their percent signs doubled,
 * keyed by the entry's address. Text returns the filled entry, and FilledText hands that copy, or
 * the entry when no copy exists, to FillText. Entries must therefore stay at their addresses while
 * this object keeps copies.
 */
#include "ui/localized_text.h"

#include <utility>

namespace qelu {
namespace {

void ReplacePlaceholders(String& text, const String& product_name, const String& windows_dir) {
  text.Replace("<product>", product_name.c_str(), kFindIgnoreCase);
  text.Replace("<os>", windows_dir.c_str(), kFindIgnoreCase);
}

bool HasPlaceholder(const String& text) {
  return text.Find("<product>", 0, kFindIgnoreCase) >= 0 ||
         text.Find("<os>", 0, kFindIgnoreCase) >= 0;
}

}  // namespace

String* StringTableTexts::Lookup(int id) {
  String* entry = table_.Entry(id, table_.CurrentLanguage);
  if (entry == nullptr) return nullptr;
  // The pointers are read at every lookup, but only an entry that still holds a placeholder takes
  // the current values.
  const String product_name = product_name_ ? *product_name_ : String();
  const String windows_dir = windows_dir_ ? *windows_dir_ : String();
  // The copy must be made before the in-place fill, which removes the placeholders it looks for;
  // the FillTemplate check keeps one copy per entry.
  if (HasPlaceholder(*entry) && FillTemplate(entry) == nullptr) {
    String fill_template(*entry);
    // A product name "100% Sure" becomes "100%% Sure" in the copy, which filling then shows as
    // "100% Sure".
    ReplacePlaceholders(fill_template, PercentSignsDoubled(product_name),
                        PercentSignsDoubled(windows_dir));
    fill_templates_.emplace_back(entry, std::move(fill_template));
  }
  ReplacePlaceholders(*entry, product_name, windows_dir);
  return entry;
}

void FillProductAndOs(String& text, const String* product_name, const String* windows_dir) {
  ReplacePlaceholders(text, product_name ? *product_name : String(),
                      windows_dir ? *windows_dir : String());
}

String StringTableTexts::Text(int id) {
  const String* entry = Lookup(id);
  return entry ? *entry : String();
}

String StringTableTexts::FilledText(int id, FillValues values) {
  const String* entry = Lookup(id);
  if (entry == nullptr) return String();
  const String* fill_template = FillTemplate(entry);
  // An entry without a copy never held a placeholder, so its own percent signs are all the
  // translation's.
  return FillText(fill_template ? *fill_template : *entry, values);
}

const String* StringTableTexts::FillTemplate(const String* entry) const {
  // A linear search by address: entries are matched by identity, not by content.
  for (const auto& [templated, fill_template] : fill_templates_) {
    if (templated == entry) return &fill_template;
  }
  return nullptr;
}

}  // namespace qelu
