#pragma once
// The texts of Install.LOG: the block that one installation adds to it, and the command that shows
// the log in Notepad when no other program opens it.
#include "core/string.h"

namespace qelu {

inline constexpr char kInstallLogName[] = "Install.LOG";
// The pattern of the "Install date" line (core/date_time.h).
inline constexpr char kInstallDatePattern[] = "d-M-yy h:ii:ssap";

struct InstallLogFacts {
  String ProductName;
  // The "Install type" line is written only for a product registered for uninstallation.
  bool WithInstallType = false;
  bool Reinstall = false;  // this run replaced a previous installation
  String InstallDir;
  String DisplayVersion;  // blank: no "Product version" line
  String InstallLog;
  String FailureReport;
};

// The header lines (dated now by the local clock), the install log followed by an empty line when
// there is one, then the failure report.
String InstallLogBlock(const InstallLogFacts& facts);

// Notepad of windows_dir with log_path as its one argument, both in quotes, so that neither a
// notepad.exe found elsewhere nor blanks in the paths change what is opened.
String NotepadCommandLine(const String& windows_dir, const String& log_path);

}  // namespace qelu
