/*
 * Pauses between retries through the seams' Pause when a test installed one, else by Sleep.
 */
#include "core/retry_pause_win32.h"

#include <windows.h>

#include "core/seams.h"

namespace qelu {

void PauseBeforeRetry(unsigned milliseconds) {
  if (auto pause = CurrentSeams().Pause) {
    pause(milliseconds);
  } else {
    Sleep(milliseconds);
  }
}

}  // namespace qelu
