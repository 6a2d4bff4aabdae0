#pragma once
// The PATH line that puts an installation directory into autoexec.bat, and the edits that add and
// remove it. The line is found only as a whole line, letter case ignored: a longer directory that
// merely starts with the same text, or another line that contains it, is never touched.
#include "core/string.h"

namespace qelu {

// "PATH=%PATH%;" and the directory, without a line end.
String AutoexecPathLine(const String& short_directory);

// Appends the line (after a CR LF when the content does not end with a line feed) unless a line
// equal to it is already there; true when content changed.
bool AddAutoexecPathLine(String& content, const String& short_directory);

// Removes the first line equal to the PATH line together with its line end; true when one was
// removed.
bool RemoveAutoexecPathLine(String& content, const String& short_directory);

}  // namespace qelu
