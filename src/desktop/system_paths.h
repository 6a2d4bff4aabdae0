#pragma once
// The three process-wide system paths: the Windows directory, the temporary directory and the
// command interpreter. Computed once at the start of the run, read-only afterwards.
#include "core/string.h"

namespace qelu {

class SystemPaths {
 public:
  // Computes the three paths; a second call does nothing. May create "c:\temp" when the system
  // names no temporary directory.
  void InitSystemPaths();

  // No trailing backslash except on a bare root.
  const String& WindowsDir() const { return windows_dir_; }
  const String& TempDir() const { return temp_dir_; }
  // Wrapped in double quotes when it holds a space, CR, LF or TAB.
  const String& CommandInterpreter() const { return command_interpreter_; }

 private:
  bool initialised_ = false;
  String windows_dir_;
  String temp_dir_;
  String command_interpreter_;
};

// The rules behind the paths, free of platform calls.
// comspec: the expansion of "%comspec%" (empty when it failed).
String CommandInterpreterPath(const String& comspec, const String& windows_dir);
// temp_path: the text of GetTempPathA. Empty means the fallback "c:\temp", which must be created.
String TempDirFromTempPath(const String& temp_path);

}  // namespace qelu
