#pragma once
// What every modal dialog of the installer shares: it is shown over the background window through
// the UI seam, and its visible texts come from the string table.
#include <windows.h>

#include <initializer_list>

#include "core/string.h"

namespace qelu {

// The caption of a dialog, where a control id is expected.
inline constexpr int kDialogCaption = 0;

struct DialogText {
  int Control;   // a control id, or kDialogCaption
  int StringId;  // its text in the chosen language
};

// Shows the template modally over the run's background window and returns what the dialog ended
// with, -1 when it could not be shown.
INT_PTR RunModalDialog(const char* template_name, DLGPROC procedure, LPARAM parameter);

// Sets each control (or the caption) to the text of its string id.
void SetDialogTexts(HWND dialog, std::initializer_list<DialogText> texts);

// The text of a dialog's control.
String DialogItemText(HWND dialog, int control);

}  // namespace qelu
