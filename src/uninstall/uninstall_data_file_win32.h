#pragma once
// Uninstall.DAT on disk, in the uninstall directory: written at the end of an installation and
// again by the uninstaller with what it could not remove; read by the uninstaller before it starts.
#include "core/run_win32.h"
#include "core/string.h"
#include "uninstall/uninstall_data.h"

namespace qelu {

inline constexpr char kUninstallDataName[] = "Uninstall.DAT";

// The file in the run's UninstallDir.
String UninstallDataPath(const RunValues& run);

// The run's removal list, its texts of the saved ids and association_list (the lines of the
// association phase), written in one piece; false when the file cannot be written.
bool WriteUninstallData(const Run& run, const String& association_list);

// A missing or unreadable file reads as an empty text: no removals, no texts, no associations.
void ReadUninstallData(const String& path, UninstallDataContents& contents);

}  // namespace qelu
