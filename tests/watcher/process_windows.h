/* Every top-level window that one process creates, even one gone before the next look at the
 * desktop: tells "the program never got a window" from "a box came and went unseen". */
#pragma once
#include <stdio.h>
#include <windows.h>

/* Starts recording the windows of process pid; messages must be pumped for the events to arrive. */
void TraceProcessWindows(DWORD pid);
/* Marks a window of the process as shown (the show hook's notice). */
void NoteWindowShown(HWND h);
/* Marks the recorded windows visible now as shown (under Wine no show event arrived). */
void NoteShownWindows(void);
/* Stops recording and writes the windows seen as a JSON array. */
void EndProcessWindowTrace(FILE *log);
