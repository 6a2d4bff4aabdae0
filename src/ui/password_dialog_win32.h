#pragma once
// The password question: the run goes on only once the exact password was typed and confirmed.
#include "core/string.h"

namespace qelu {

// True without showing anything when password is empty; otherwise shows "EnterPassword" and is
// true only when it was left with OK, which is enabled exactly while the typed text equals
// password, byte for byte. False on Cancel or when the dialog could not be shown: the caller ends
// the run.
bool RunPasswordDialog(const String& password);

}  // namespace qelu
