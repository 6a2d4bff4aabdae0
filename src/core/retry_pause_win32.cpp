#include "core/retry_pause_win32.h"

#include <windows.h>

namespace qelu {
namespace {

void SleepFor(unsigned milliseconds) { Sleep(milliseconds); }

PauseFunction pause_function = SleepFor;

}  // namespace

void PauseBeforeRetry(unsigned milliseconds) { pause_function(milliseconds); }

PauseFunction SetPauseFunction(PauseFunction function) {
  const PauseFunction previous = pause_function;
  pause_function = function ? function : SleepFor;
  return previous;
}

}  // namespace qelu
