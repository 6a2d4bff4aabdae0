/* The watcher's logs are JSON lines; texts are ANSI bytes, written as Latin-1 code points. */
#pragma once
#include <stdio.h>

void WriteJsonText(FILE *out, const char *text);
