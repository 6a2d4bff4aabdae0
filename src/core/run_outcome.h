#pragma once
// How a run ended, which the process's exit code tells when the command line asks for it with
// "/e", for deployment tools that judge an installation by its exit code. Without "/e" every run
// ends with 1, as callers of old rely on.

namespace qelu {

enum class RunOutcome {
  kFailed,             // a failure paragraph, a refusal, a corrupt archive, a fatal error
  kCancelled,          // the user cancelled
  kDone,               // finished
  kDoneRestartNeeded,  // finished; something waits for the next start of Windows
};

inline constexpr int kExitCodeOfEveryRun = 1;
inline constexpr int kExitDone = 0;
inline constexpr int kExitDoneRestartNeeded = 3010;
inline constexpr int kExitCancelled = 1602;
inline constexpr int kExitFailed = 1603;

constexpr int ExitCode(bool outcome_asked, RunOutcome outcome) {
  if (!outcome_asked) return kExitCodeOfEveryRun;
  switch (outcome) {
    case RunOutcome::kDone:
      return kExitDone;
    case RunOutcome::kDoneRestartNeeded:
      return kExitDoneRestartNeeded;
    case RunOutcome::kCancelled:
      return kExitCancelled;
    case RunOutcome::kFailed:
      break;
  }
  return kExitFailed;
}

}  // namespace qelu
