#pragma once
// The archive's file associations under HKEY_CLASSES_ROOT: extension, file type, icon, shell verb
// and command. Every text it replaces is kept first in the product's backup value of the same key,
// so that the uninstaller can put the earlier association back.
#include "archive/archive_settings.h"
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// Makes the associations that apply in the chosen language, tells the shell, and returns the
// association list for Uninstall.DAT: one "extension~!~type name~!~verb" line per association made
// (with the names as finally used). What fails is a paragraph of the run's failure report; an entry
// whose type could not be settled leaves no line, so the uninstaller leaves it alone.
String RegisterFileAssociations(Run& run, const ArchiveSettings& settings);

// The same without telling the shell, which takes seconds under some systems: for the tests of
// what lands in the registry.
String MakeFileAssociations(Run& run, const ArchiveSettings& settings);

}  // namespace qelu
