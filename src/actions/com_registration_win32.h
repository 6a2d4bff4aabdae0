#pragma once
// The COM servers and type libraries among the installed files register themselves after the files
// are written; the uninstaller unregisters them when the last product that shares them goes. What
// happened is told in the install log only: a failed registration does not stop the installation.
#include "actions/file_phase_lists.h"
#include "core/string.h"

namespace qelu {

// Every path of the COM-server list, then every path of the type-library list, in order, each with
// its line in log.
void RegisterComServers(const FilePhaseLists& lists, String& log);

// Loads the server and calls its DllUnregisterServer when it has one; true when it was called.
bool UnregisterComServer(const String& path);

}  // namespace qelu
