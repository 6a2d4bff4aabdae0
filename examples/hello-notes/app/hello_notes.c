/* Hello Notes: opens the note given on the command line, or tells where notes are kept. */
#include <stdio.h>
#include <windows.h>

#include "notes_helper.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  (void)instance;
  (void)previous;
  (void)show;
  char text[2 * MAX_PATH + 64];
  if (command_line && *command_line) {
    snprintf(text, sizeof text, "Opening the note %s.", command_line);
  } else {
    char folder[MAX_PATH];
    if (!NotesFolder(folder, sizeof folder)) lstrcpyA(folder, "(unknown)");
    snprintf(text, sizeof text, "Hello Notes keeps your notes in\r\n%s", folder);
  }
  MessageBoxA(NULL, text, "Hello Notes", MB_OK | MB_ICONINFORMATION);
  return 0;
}
