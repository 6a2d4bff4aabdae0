#include "ui/localized_text.h"

namespace qelu {

void FillProductAndOs(String& text, const String* product_name, const String* windows_dir) {
  text.Replace("<product>", product_name ? product_name->c_str() : "", kFindIgnoreCase);
  text.Replace("<os>", windows_dir ? windows_dir->c_str() : "", kFindIgnoreCase);
}

String StringTableTexts::Text(int id) {
  String* entry = table_.Entry(id, table_.CurrentLanguage);
  if (entry == nullptr) return String();
  FillProductAndOs(*entry, product_name_, windows_dir_);
  return *entry;
}

}  // namespace qelu
