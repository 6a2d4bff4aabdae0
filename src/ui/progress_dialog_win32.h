#pragma once
// The modeless progress dialog: a label, a bar laid over frame 1007, the current progress line and
// a Cancel button. It has no message loop of its own and lives on the messages that PumpMessages
// dispatches between steps; while it exists it owns every message box. Without a dialog (before it
// is opened, after it is closed, or in tests) the progress calls only pump messages.
#include <cstdint>

#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// Creates the dialog at position (see PlaceOnScreen) as the run's ProgressDialogWindow; its caption
// and label are those of an installation or, in uninstall mode, of an uninstallation.
void OpenProgressDialog(Run& run, uint32_t position);
// Destroys it; message boxes are then owned by the background window again.
void CloseProgressDialog(Run& run);

// Shows text as the current progress line; true when the pump saw a close request.
bool ShowProgressLine(const Run& run, const String& text);
// Starts a progress phase (for PaceStep) and shows the text of string id as the progress line.
void SetProgressText(const Run& run, int id);
// SetProgressText, then the bar at percent.
void SetProgressStep(const Run& run, int id, int percent);
// Moves the bar to percent; true when the pump saw a close request.
bool SetProgressPercent(const Run& run, int percent);

}  // namespace qelu
