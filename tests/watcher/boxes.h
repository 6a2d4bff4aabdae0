/* Finds every dialog and message box (class "#32770") on the desktop, logs it once with its
 * caption, message text and controls as one JSON line, and answers it with a button id. */
#pragma once
#include <stdio.h>
#include <windows.h>

#define MAX_SEEN 256

typedef struct {
  FILE *log;
  const char *log_path; /* a held box waits for the file LOG.go<n> */
  const char *answers;  /* "-" or "ID,hID,...": one entry per box, "h" to hold it */
  int box_count;
  HWND seen[MAX_SEEN];
  int seen_count;
} BoxWatch;

/* Looks at the desktop once: handles the boxes not seen yet. */
void WatchBoxesOnce(BoxWatch *watch);
/* Handles one box that was just shown, while its program waits (see show_hook.c). */
void WatchShownBox(BoxWatch *watch, HWND box);
