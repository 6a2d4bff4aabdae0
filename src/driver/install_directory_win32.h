#pragma once
// The installation directory chosen in the directory dialog: the dialog again until a directory
// passes every test, with the message or question that says why one did not. In automatic mode the
// directory is judged by the same tests but those that ask, and a refusal ends the run.
#include "archive/archive_header.h"
#include "core/run_win32.h"

namespace qelu {

// The tests of directory, which is trimmed. True when the directory is accepted: it then exists
// and a file can be created in it, and the folders made for it are in the run's
// MadeInstallFolders. Every refusal has told the user why, except a blank dialog answer. In
// automatic mode nothing is asked (disk space, confirmation) and a blank directory counts as an
// invalid one.
bool AcceptInstallDirectory(Run& run, const ArchiveHeader& header, String& directory);

// The directory dialog, first showing directory, until a directory is accepted; returns that one.
// Cancel there ends the run.
String ChooseInstallDirectory(Run& run, const ArchiveHeader& header, String directory);

// The directory of an automatic run, from "/d:" or the archive's default, judged without a
// question and returned trimmed; a refused one ends the run before anything is installed.
String RequireInstallDirectory(Run& run, const ArchiveHeader& header, String directory);

}  // namespace qelu
