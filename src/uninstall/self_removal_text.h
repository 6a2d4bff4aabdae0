#pragma once
// The batch that deletes the uninstaller once its process has ended: a running program cannot
// delete its own file, so the batch keeps trying until the file is free, then takes the emptied
// directories and itself away.
#include "core/containers.h"
#include "core/string.h"

namespace qelu {

inline constexpr char kSelfRemovalBatchPath[] = "c:\\delunins.bat";

// The loop that deletes executable (none for an empty one), "rd" for the uninstall directory
// when uninstall_subdir names one, "rd" for install_dir and then for each of parents in order
// (the folders above install_dir that may go once it is gone), and the batch's own deletion.
// Every path is in double quotes with its '%' doubled, so each line names exactly that path.
String SelfRemovalBatchText(const String& executable, const String& install_dir,
                            const String& uninstall_subdir, const Vector<String>& parents);

}  // namespace qelu
