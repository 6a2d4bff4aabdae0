/* The desktop that every program under test draws its windows on. */
#pragma once
#include <stddef.h>

/* Makes sure that the desktop has a working desktop window; returns 0, or 1 with the reason. */
int SetUpDesktop(char *why, size_t why_size);

/* Whether the process that set up the desktop (explorer.exe) still runs. */
int DesktopProcessAlive(void);
