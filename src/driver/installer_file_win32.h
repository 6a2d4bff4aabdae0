#pragma once
// The installer's own file, from which the archive is read.
#include "core/disk_file_win32.h"

namespace qelu {

class InstallerFile : public DiskFile {};

// Opens the running module's own file for reading (others may read and write it), or ends through
// the fatal path naming the file and the reason.
void OpenOwnFileOrExit(InstallerFile& file);

// Opens path for reading as the installer's file, or ends through the fatal path with the
// "Error code 1" text naming path, the file error number and its text.
void OpenInstallerFileOrExit(InstallerFile& file, const String& path);

}  // namespace qelu
