#pragma once
// Every pause between two attempts of the file layer (a file another program holds, a log that
// could not be written) goes through here, so that tests can record the pauses instead of
// sleeping through them (the seams' Pause, core/seams.h).

namespace qelu {

void PauseBeforeRetry(unsigned milliseconds);

}  // namespace qelu
