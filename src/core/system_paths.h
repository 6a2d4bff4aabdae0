#pragma once
// The three process-wide system paths: the Windows directory, the temporary directory and the
// command interpreter. Computed once at the start of the run, read-only afterwards. The file layer
// needs the first two, so they live here rather than with the directory variables.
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

// The paths of this process, computed on first use; the entry point asks first, before anything
// can change the environment they come from.
const SystemPaths& ProcessSystemPaths();

// The command interpreter from the expansion of "%comspec%" (empty when the expansion failed): that
// path, or command.com in the Windows directory when there is none, in double quotes when it holds
// whitespace.
String CommandInterpreterPath(const String& comspec, const String& windows_dir);

}  // namespace qelu
