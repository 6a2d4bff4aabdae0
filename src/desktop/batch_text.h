#pragma once
// The text of QELUBAT.BAT: SET lines that hand the directory variables to the commands, then the
// commands themselves.
#include <vector>

#include "core/string.h"

namespace qelu {

struct BatchVariable {
  const char* Name;
  String Value;
};

// "X:" for a directory that starts with a letter and a colon (letter in upper case), else empty.
String TwoCharacterDrive(const String& directory);

// text with every '%' doubled, which the command interpreter (cmd and COMMAND.COM alike) reads
// back as one: a single '%' would start a variable's name, so a path that holds one would name
// another file, quoted or not.
String PercentsDoubled(const String& text);

// "SET name=value\r\n" in the form the command interpreter reads back as exactly value: directory
// values come from the registry and from the user, and a "&", "|", "<", ">", "^", '"' or "%" in
// one must set it, never run part of it. Those characters are escaped with a caret ("%" is
// doubled); line breaks, which would end the line and start a command, are dropped.
String BatchSetLine(const char* name, const String& value);

// "@echo off", one SET line per variable in order, then commands, every line break as CR LF. With
// drop_pause, lines that are only "PAUSE" (any case, blanks around it, one leading "@") are left
// out so that an unattended batch never waits for a key.
String BatchText(const std::vector<BatchVariable>& variables, const String& commands,
                 bool drop_pause);

}  // namespace qelu
