#pragma once
// The run-wide values that the command line sets.
#include "core/string.h"

namespace qelu {

struct CommandLineValues {
  bool AutomaticMode = false;    // "/a"
  bool UninstallMode = false;    // any atom beginning with "U"
  bool OutcomeExitCode = false;  // "/e": the exit code tells how the run ended
  String UninstallTarget;        // "/u:"
  String InstallDir;             // "/d:"
  String ProductName;            // "/n:"
  String RunOnExit;              // "/r:"
  String PreInstallBatchExtra;   // "/b1:"
  String PostInstallBatchExtra;  // "/b2:"
  String ExitBatchExtra;         // "/b3:"
};

}  // namespace qelu
