#pragma once
// Every pause between two attempts of the file layer (a file another program holds, a log that
// could not be written) goes through here, so that tests can record the pauses instead of
// sleeping through them.

namespace qelu {

void PauseBeforeRetry(unsigned milliseconds);

// Replaces the pause; nullptr restores the real one (Sleep). Returns the one it replaces.
using PauseFunction = void (*)(unsigned milliseconds);
PauseFunction SetPauseFunction(PauseFunction function);

}  // namespace qelu
