/*
 * Pure string rules shared by the association code: each function takes names or settings and
 * returns a value built from them alone, with no shared state and no order of calls to keep.
 */
#include "actions/file_association_text.h"

namespace qelu {

String AssociationBackupName(const String& product_name) {
  String name = product_name;
  name += " Backup";
  // Each of the four characters is removed wherever it appears, in the product name and suffix
  // alike; "Two\r\nLines" gives "TwoLines Backup".
  for (const char c : {'\\', '\r', '\n', '\t'}) name.RemoveChar(c);
  return name;
}

String ChosenLanguageName(const StringTable& table) {
  const int language = table.CurrentLanguage;
  // An index outside the names, such as -1 or 2 with two names, gives an empty name, which only
  // entries without a language then match.
  if (language < 0 || language >= table.LanguageNames.Count()) return String();
  return table.LanguageNames[language];
}

bool AssociationApplies(const FileAssociation& association, const String& language_name) {
  if (association.Extension.IsEmpty()) return false;
  return association.AssociationLanguage.IsEmpty() ||
         association.AssociationLanguage.Compare(language_name, Case::kExact) == 0;
}

String DottedExtension(const String& extension) {
  String dotted = extension;
  dotted.EnsureFirst('.');
  return dotted;
}

bool NeedsBackup(const String& old_text, const String& new_text) {
  return !old_text.IsBlank() && old_text.Compare(new_text, Case::kIgnore) != 0;
}

void AppendAssociationLine(String& list, const String& extension, const String& type_name,
                           const String& verb) {
  list.AppendFormat("%s%s%s%s%s\r\n", extension.c_str(), kAssociationFieldSeparator,
                    type_name.c_str(), kAssociationFieldSeparator, verb.c_str());
}

}  // namespace qelu
