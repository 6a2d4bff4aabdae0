#include "ui/localized_text.h"

namespace qelu {

String StringTableTexts::Text(int id) {
  String* entry = table_.Entry(id, table_.CurrentLanguage);
  if (entry == nullptr) return String();
  entry->Replace("<product>", product_name_ ? product_name_->c_str() : "", kFindIgnoreCase);
  entry->Replace("<os>", windows_dir_ ? windows_dir_->c_str() : "", kFindIgnoreCase);
  return *entry;
}

}  // namespace qelu
