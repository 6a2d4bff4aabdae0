/*
 * Defining NOTES_HELPER_BUILD before the header makes NotesFolder exported, not imported.
 */
#define NOTES_HELPER_BUILD
#include "notes_helper.h"

#include <stdio.h>
#include <windows.h>

int __stdcall NotesFolder(char *buffer, size_t size) {
  char base[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("APPDATA", base, sizeof base);
  /* n at or past sizeof base means base was too small. */
  if (n == 0 || n >= sizeof base) return 0;
  int written = snprintf(buffer, size, "%s\\Hello Notes", base);
  return written > 0 && (size_t)written < size;
}
