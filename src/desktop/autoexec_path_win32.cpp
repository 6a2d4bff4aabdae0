/*
 * Applies the autoexec_path_text edits to autoexec.bat on the boot drive: open it (creating it
 * when adding), read it all, edit a copy, and write the copy back from the start. Only a failed
 * open produces a message for the user.
 */
#include "desktop/autoexec_path_win32.h"

#include "core/disk_file_win32.h"
#include "core/file_system_win32.h"
#include "desktop/autoexec_path_text.h"
#include "desktop/directory_variables_win32.h"

namespace qelu {

String AutoexecPathDirectory(const String& install_dir) { return ShortPath(install_dir); }

String ModifyAutoexecPath(bool add, const String& install_dir, const String& short_directory) {
  const String path =
      String::Formatted("%c:\\autoexec.bat", SystemDirectoryVariables().BootDriveLetter());
  DiskFile file;
  // Adding may create the file, but removing needs it to exist, so a missing file on removal
  // yields the paragraph asking for a manual change.
  if (file.Open(path, add ? OpenAlways : OpenExisting) != FileOk) {
    return String::Formatted(
        "Unable to modify %s.  You will need to manually %s %s %s the PATH environment "
        "variable.\r\n\r\n",
        path.c_str(), add ? "add" : "remove", install_dir.c_str(), add ? "to" : "from");
  }
  // Read and write failures after a good open are not reported: the line is a convenience, and
  // the installation goes on either way.
  String content;
  if (!file.ReadAll(content)) return String();
  String changed = content;
  if (add) {
    // Nothing is written when the line is already there. The added text only grows the old
    // content, so no truncation is needed.
    if (AddAutoexecPathLine(changed, short_directory) && file.Seek(0)) {
      (void)file.Write(changed.c_str(), changed.Length());
    }
  } else if (RemoveAutoexecPathLine(changed, short_directory) && file.Seek(0) &&
             file.Write(changed.c_str(), changed.Length())) {
    (void)file.SetEnd();
  }
  return String();
}

}  // namespace qelu
