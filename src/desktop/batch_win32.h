#pragma once
// Running an archive's batch commands: written to QELUBAT.BAT in the installation directory with
// the directory variables set, run through the command interpreter while the windows stay alive,
// then deleted.
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// Nothing happens for blank commands. The outcome is not reported: a batch that cannot be written
// or started is skipped. A directory variable that the 9x family's COMMAND.COM cannot be given is
// left out, with a line in the run's InstallLog. In automatic mode the batch runs unattended.
void RunBatch(Run& run, const String& directory, bool hide, const String& commands);

}  // namespace qelu
