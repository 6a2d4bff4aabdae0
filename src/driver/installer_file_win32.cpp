#include "driver/installer_file_win32.h"

#include "core/fatal.h"
#include "core/file_system_win32.h"
#include "core/text_fill.h"

namespace qelu {

void OpenOwnFileOrExit(InstallerFile& file) {
  // The running module, not the name on the command line: a caller must not be able to make the
  // stub read another file as its own archive.
  String path;
  // Without a path the open fails, and its fatal text tells.
  (void)ProgramFile(path);
  OpenInstallerFileOrExit(file, path);
}

void OpenInstallerFileOrExit(InstallerFile& file, const String& path) {
  FileError error = file.Open(path, kOpenForReading, FILE_ATTRIBUTE_NORMAL);
  if (error != FileOk) {
    FatalWithText(FillText("Error code 1: The self-extracting archive could not open itself.\r\n"
                           "Filename: %s\r\nError #%d: %s",
                           {path, static_cast<int>(error), FileErrorText(error)})
                      .c_str());
  }
}

}  // namespace qelu
