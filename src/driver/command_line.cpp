/*
 * Splits the stub's command-line text into atoms, maps each switch onto CommandLineValues, derives
 * the installer's own path and fills the usage text. ReadCommandLineAtoms drives the loop:
 * NextCommandLineAtom takes one atom off the front, and InterpretCommandLineAtom records it or
 * writes the usage message and stops the loop. Earlier atoms stay applied when a later one fails.
 */
#include "driver/command_line.h"

#include "core/text_fill.h"

namespace qelu {
namespace {

// Only these four end an unquoted atom; a tab is whitespace here but not in
// InstallerPathFromCommandLine.
bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of /d:, /n: and /u:, with or without surrounding quotes.
String OptionValue(const String& rest) {
  String value = rest;
  // Example: /d:"C:\Dir" leaves "C:\Dir" after the prefix, which becomes C:\Dir; a lone opening
  // quote, as in /n:"Tool, stays.
  value.Unquote('"');
  return value;
}

// The value of /r: and /b1: to /b3:, whose opening quote is already gone: a closing quote is
// dropped and backquotes stand for double quotes.
String QuotedCommandValue(const String& rest) {
  String value = rest;
  // Example: /r:"app `x`" leaves app `x`" after the prefix, which becomes app "x".
  value.DropLastIf('"');
  value.ReplaceChar('`', '"');
  return value;
}

}  // namespace

String NextCommandLineAtom(String& rest) {
  // Leading whitespace goes first, so a line of blanks yields an empty atom, which callers read as
  // the end.
  rest.TrimLeft();
  String atom;
  while (!rest.IsEmpty()) {
    if (rest.FirstIs('"')) {
      // The quoted run leaves rest and its inside comes back, so the quotes are put back around
      // it. The loop goes on, so text after the closing quote joins the same atom.
      String inner = rest.ExtractQuoted('"', 0);
      atom += '"';
      atom += inner;
      atom += '"';
      continue;
    }
    // The single whitespace that ends the atom is consumed with it; any further blanks wait for
    // the next call's TrimLeft.
    char c = rest.PopFirst();
    if (IsWhitespace(c)) break;
    atom += c;
  }
  return atom;
}

bool InterpretCommandLineAtom(const String& atom, CommandLineValues& values,
                              String& usage_message) {
  // A quoted atom such as "/a" starts with a quote, not a switch, so it lands here with the whole
  // atom in the message.
  if (!atom.FirstIs('/') && !atom.FirstIs('-')) {
    usage_message = "Unexpected command line parameter:\n";
    usage_message += atom;
    return false;
  }
  // Drops the switch character. A bare / or - leaves an empty option, which passes every test
  // below and is accepted.
  const String option = atom.Middle(1);
  // Each prefix test removes its prefix (letter case ignored) only when it matches.
  String rest = option;
  // A and E must match the whole option, so /ax is illegal, while the later options take any tail
  // after their prefix.
  if (option.Compare("A", Case::kIgnore) == 0) {
    values.AutomaticMode = true;
  } else if (option.Compare("E", Case::kIgnore) == 0) {
    values.OutcomeExitCode = true;
  } else if (rest.RemovePrefix("D:")) {
    values.InstallDir = OptionValue(rest);
  } else if (rest.RemovePrefix("N:")) {
    values.ProductName = OptionValue(rest);
  } else if (rest.RemovePrefix("U")) {
    // Reached for any option beginning with U, /uninstall included; only a colon after the U
    // brings a target name.
    values.UninstallMode = true;
    if (rest.DropFirstIf(':')) values.UninstallTarget = OptionValue(rest);
  } else if (rest.RemovePrefix("R:\"")) {
    // The prefix includes the opening quote, so /r:notepad without one is illegal.
    values.RunOnExit = QuotedCommandValue(rest);
  } else if (rest.RemovePrefix("B1:\"") || rest.RemovePrefix("B2:\"") ||
             rest.RemovePrefix("B3:\"")) {
    String commands = QuotedCommandValue(rest);
    commands.Replace("~~", "\r\n");
    // option[1] is the digit after B, so '1'..'3' pick index 0..2. A B4 never gets here because
    // none of the three prefixes matched it.
    String* extras[] = {&values.PreInstallBatchExtra, &values.PostInstallBatchExtra,
                        &values.ExitBatchExtra};
    *extras[option[1] - '1'] = commands;
  } else if (!option.IsEmpty()) {
    usage_message = "Illegal command line atom:\n";
    usage_message += option;
    return false;
  }
  return true;
}

bool ReadCommandLineAtoms(const char* text, CommandLineValues& values, String& usage_message) {
  String rest = text;
  int counter = 0;
  while (!rest.IsEmpty()) {
    // Counting comes before taking an atom, so the loop stops after kMaxCommandLineAtoms atoms and
    // never reads the rest.
    if (++counter > kMaxCommandLineAtoms) break;
    String atom = NextCommandLineAtom(rest);
    // Only whitespace was left.
    if (atom.IsEmpty()) break;
    if (!InterpretCommandLineAtom(atom, values, usage_message)) return false;
  }
  return true;
}

String InstallerPathFromCommandLine(const char* command_line) {
  String line = command_line;
  line.TrimLeft();
  String path;
  // A quoted name may hold spaces; an unquoted one ends at the first space only, so a tab stays in
  // the name.
  if (line.FirstIs('"')) {
    path = line.ExtractQuoted('"', 0);
  } else {
    int space = line.FindChar(' ');
    path = space < 0 ? line : line.Middle(0, space);
  }
  // The dot is looked for only after the last backslash, or from 0 when there is none, since -1 +
  // 1 is 0. So C:\dir.d\setup still gains .EXE.
  if (!path.IsBlank() && path.FindChar('.', path.FindCharBackward('\\') + 1) < 0) {
    path += ".EXE";
  }
  return path;
}

String UsageText(const char* message, const char* program_name) {
  // Filled, never formatted: the message carries an atom of the command line.
  return FillText(
      "%s\r\n\r\nUsage:\r\n%s [/a] [/b1:\"commands\"] [/b2:\"commands\"] [/b3:\"commands\"] "
      "[/d:\"dir\"] [/n:\"name\"] [/u:\"name\"] [/r:\"program\"]\r\n\r\n"
      "/a                  \tAutomatic mode.\r\n"
      "/d:\"dir\"        \tOverride installation directory.\r\n"
      "/b1:\"commands\"\tAdd commands to the end of the Pre-Installation Batch.\r\n"
      "/b2:\"commands\"\tAdd commands to the end of the Post-Installation Batch.\r\n"
      "/b3:\"commands\"\tAdd commands to the end of the Installation-Exit Batch.\r\n"
      "/n:\"name\"\tOverride product name.\r\n"
      "/u:\"name\"\tUninstall product by name.\r\n"
      "/r:\"program\"\tRun the specified program after a successful installation.",
      {message, program_name});
}

}  // namespace qelu
