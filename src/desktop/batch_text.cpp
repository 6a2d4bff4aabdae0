#include "desktop/batch_text.h"

#include "core/string_chars.h"

namespace qelu {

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

String BatchSetLine(const char* name, const String& value) {
  String escaped;
  for (int i = 0; i < value.Length(); ++i) {
    const char c = value[i];
    if (c == '\r' || c == '\n') continue;
    if (c == '&' || c == '|' || c == '<' || c == '>' || c == '^' || c == '"') escaped.Append('^');
    escaped.Append(c);
  }
  String line = String::Formatted("SET %s=", name);
  line.Append(PercentsDoubled(escaped));
  line.Append("\r\n");
  return line;
}

String BatchText(const std::vector<BatchVariable>& variables, const String& commands,
                 bool drop_pause) {
  String text("@echo off\r\n");
  for (const BatchVariable& variable : variables) {
    text.Append(BatchSetLine(variable.Name, variable.Value));
  }
  String kept = commands;
  if (drop_pause) kept.RemovePauseLines();
  text.Append(kept);
  text.NormaliseLineEndings();
  return text;
}

}  // namespace qelu
