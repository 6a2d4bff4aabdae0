/* The shared part of Hello Notes: where notes are kept. */
#ifndef NOTES_HELPER_H
#define NOTES_HELPER_H

#include <stddef.h>

#ifdef NOTES_HELPER_BUILD
#define NOTES_API __declspec(dllexport)
#else
#define NOTES_API __declspec(dllimport)
#endif

/* Writes the notes folder (the application data folder joined with "Hello Notes") into buffer;
 * returns 0 when it does not fit or cannot be found. */
NOTES_API int __stdcall NotesFolder(char *buffer, size_t size);

#endif
