#include "desktop/batch_text.h"

#include "core/path.h"
#include "core/string_chars.h"

namespace qelu {
namespace {

// A line break in a value would end its SET line and run the rest as a command. cmd reads Ctrl+Z
// as a line break too, and COMMAND.COM as the end of the file.
String WithoutLineBreaks(const String& value) {
  String kept;
  for (int i = 0; i < value.Length(); ++i) {
    const char c = value[i];
    if (c != '\r' && c != '\n' && c != '\x1a') kept.Append(c);
  }
  return kept;
}

// cmd refuses a UNC path ("\\server\share", "\\?\...") as its working directory.
bool IsNetworkDirectory(const String& directory) { return directory.StartsWith("\\\\"); }

}  // namespace

String TwoCharacterDrive(const String& directory) {
  if (directory.Length() < 2 || directory[1] != ':' || !chars::IsLetter(directory[0]))
    return String();
  String drive(chars::Upper(directory[0]));
  drive.Append(':');
  return drive;
}

String PercentsDoubled(const String& text) {
  String doubled = text;
  doubled.Replace("%", "%%");
  return doubled;
}

String BatchSetLine(const char* name, const String& value, BatchInterpreter interpreter) {
  const String kept = WithoutLineBreaks(value);
  const bool cmd = interpreter == BatchInterpreter::kCmd;
  if (!cmd && kept.FindFirstOf("|<>") >= 0) return String();
  String escaped;
  for (int i = 0; i < kept.Length(); ++i) {
    const char c = kept[i];
    if (cmd && (c == '&' || c == '|' || c == '<' || c == '>' || c == '^' || c == '"'))
      escaped.Append('^');
    escaped.Append(c);
  }
  String line = String::Formatted("SET %s=", name);
  line.Append(PercentsDoubled(escaped));
  line.Append("\r\n");
  return line;
}

String BatchText(const std::vector<BatchVariable>& variables, const String& commands,
                 bool drop_pause, BatchInterpreter interpreter, String& log) {
  String text("@echo off\r\n");
  for (const BatchVariable& variable : variables) {
    const String line = BatchSetLine(variable.Name, variable.Value, interpreter);
    if (line.IsEmpty()) {
      log.AppendFormat("Batch variable %s not set: COMMAND.COM cannot be given the value '%s'\r\n",
                       variable.Name, WithoutLineBreaks(variable.Value).c_str());
    }
    text.Append(line);
  }
  String kept = commands;
  if (drop_pause) kept.RemovePauseLines();
  text.Append(kept);
  text.NormaliseLineEndings();
  return text;
}

String BatchCommandLine(const String& interpreter_path, const String& directory,
                        BatchInterpreter interpreter) {
  String batch("QELUBAT.BAT");
  if (IsNetworkDirectory(directory)) {
    // cmd keeps the quotes around the value only when the whole argument of /c is quoted once more.
    batch = interpreter == BatchInterpreter::kCmd
                ? String::Formatted("\"%%%s%%\"", kBatchPathVariable)
                : JoinPath(directory, batch);
  }
  return String::Formatted("%s /e:%d /c \"%s\"", interpreter_path.c_str(), 10000, batch.c_str());
}

}  // namespace qelu
