#pragma once
// The installation directory chosen in the directory dialog: the dialog again until a directory
// passes every test, with the message or question that says why one did not.
#include "archive/archive_header.h"
#include "core/run_win32.h"

namespace qelu {

// The tests of the dialog's answer in run.InstallDir, which is trimmed. True when the directory is
// accepted: it then exists and a file can be created in it. Every refusal has told the user why,
// except a blank answer.
bool AcceptInstallDirectory(Run& run, const ArchiveHeader& header);

// The directory dialog until a directory is accepted; Cancel there ends the run.
void ChooseInstallDirectory(Run& run, const ArchiveHeader& header);

}  // namespace qelu
