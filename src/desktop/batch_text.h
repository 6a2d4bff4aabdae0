#pragma once
// The text of QELUBAT.BAT: SET lines that hand the directory variables to the commands, then the
// commands themselves; and the command line that runs it.
#include <vector>

#include "core/string.h"

namespace qelu {

struct BatchVariable {
  const char* Name;
  String Value;
};

// The interpreter that reads the batch: cmd on the NT family, COMMAND.COM on the 9x family. They
// differ in what a SET line can hold: cmd takes a caret as an escape, COMMAND.COM has none and
// keeps a caret as part of the value.
enum class BatchInterpreter { kCmd, kCommandCom };

// "X:" for a directory that starts with a letter and a colon (letter in upper case), else empty.
String TwoCharacterDrive(const String& directory);

// text with every '%' doubled, which the command interpreter (cmd and COMMAND.COM alike) reads
// back as one: a single '%' would start a variable's name, so a path that holds one would name
// another file, quoted or not.
String PercentsDoubled(const String& text);

// "SET name=value\r\n" in the form the interpreter reads back as exactly value: directory values
// come from the registry and from the user, and a character of one must set it, never run part of
// it. "%" is doubled for both; for cmd, "&", "|", "<", ">", "^" and '"' are escaped with a caret.
// Line breaks, which would end the line and start a command, are dropped. Empty when COMMAND.COM
// cannot be given the value: a "|", "<" or ">" in it would start a program or write a file.
String BatchSetLine(const char* name, const String& value, BatchInterpreter interpreter);

// "@echo off", one SET line per variable in order, then commands, every line break as CR LF. A
// variable whose value the interpreter cannot be given is left out with a line in log. With
// drop_pause, lines that are only "PAUSE" (any case, blanks around it, one leading "@") are left
// out so that an unattended batch never waits for a key.
String BatchText(const std::vector<BatchVariable>& variables, const String& commands,
                 bool drop_pause, BatchInterpreter interpreter, String& log);

// The environment variable through which cmd learns the path of a batch that it cannot name
// relative to its working directory.
inline constexpr char kBatchPathVariable[] = "QELUBAT";

// The command line that runs QELUBAT.BAT in directory through interpreter_path. The batch is named
// relative to its directory, the working directory: cmd expands "%" and splits at "&" in its own
// command line even inside quotes, so a directory name holding them must not appear there. A
// network directory ("\\server\share") cannot be the working directory (cmd refuses it and starts
// in the Windows directory instead), so there the batch is named by its full path: cmd reads it
// from kBatchPathVariable, whose value it expands once and, in quotes, never splits; COMMAND.COM,
// for which "&" separates nothing, is given the path itself.
String BatchCommandLine(const String& interpreter_path, const String& directory,
                        BatchInterpreter interpreter);

}  // namespace qelu
