#pragma once
// The text rules of the file associations, shared by the installer that makes them and the
// uninstaller that undoes them: which entries apply, the name of the value that keeps what an
// association replaced, and the lines that carry the associations into Uninstall.DAT.
#include "archive/archive_settings.h"
#include "archive/string_table.h"
#include "core/string.h"

namespace qelu {

// Between the three fields of an association line.
inline constexpr char kAssociationFieldSeparator[] = "~!~";

// ProductName and " Backup", without backslashes, CR, LF and tabs: a value name of this product
// that keeps the text an association replaced, in the same key.
String AssociationBackupName(const String& product_name);

// The name of the language the user chose; empty when the table has none at that index.
String ChosenLanguageName(const StringTable& table);

// An entry without an extension is never made; one that names a language only in that language
// (exact spelling).
bool AssociationApplies(const FileAssociation& association, const String& language_name);

// The extension with its leading point, which the settings may leave out.
String DottedExtension(const String& extension);

// Replacing old_text by new_text keeps old_text in the backup value: it says something, and not
// merely the same in other letter case.
bool NeedsBackup(const String& old_text, const String& new_text);

// "extension~!~type name~!~verb" and CR LF.
void AppendAssociationLine(String& list, const String& extension, const String& type_name,
                           const String& verb);

}  // namespace qelu
