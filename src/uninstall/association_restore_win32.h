#pragma once
// Undoing the file associations of an installation: every default value that the installation
// overwrote under HKEY_CLASSES_ROOT was saved under "<product> Backup" beside it and is put back;
// the keys the installation made and that nothing else fills are deleted, with an icon that names
// a file of the product's folder and has no backup.
#include "core/containers.h"
#include "core/string.h"
#include "uninstall/uninstall_data.h"

namespace qelu {

// product_name followed by " Backup", without backslashes, CR, LF and tabs.
String BackupValueName(const String& product_name);

// Each record in order, then the shell is told that associations changed. install_dir is the
// product's folder.
void RestoreAssociations(const Vector<AssociationRecord>& records, const String& product_name,
                         const String& install_dir);

}  // namespace qelu
