#include "ui/localized_text.h"

namespace qelu {
namespace {

StringTable* loaded_table = nullptr;
const String* product = nullptr;
const String* windows = nullptr;

}  // namespace

void SetLocalizedTextTable(StringTable* table, const String* product_name,
                           const String* windows_dir) {
  loaded_table = table;
  product = product_name;
  windows = windows_dir;
}

String LocalizedText(int id) {
  if (loaded_table == nullptr) return String();
  String* entry = loaded_table->Entry(id, loaded_table->CurrentLanguage);
  if (entry == nullptr) return String();
  entry->Replace("<product>", product ? product->c_str() : "", kFindIgnoreCase);
  entry->Replace("<os>", windows ? windows->c_str() : "", kFindIgnoreCase);
  return *entry;
}

}  // namespace qelu
