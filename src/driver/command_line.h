#pragma once
// The command line of the stub, read without any platform call: the tokenizer, the meaning of each
// atom, the installer's own path as the process command line names it, and the usage text. Nothing
// here ends the process; the entry point turns a usage message into the usage box.
#include "core/command_line_values.h"
#include "core/string.h"

namespace qelu {

// Atoms after this many are ignored without a message.
inline constexpr int kMaxCommandLineAtoms = 19;

// Takes the next atom off the front of rest. A double-quoted run (a doubled quote inside stands
// for one quote; no closing quote runs to the end) stays in the atom with its outer quotes, so
// /d:"C:\Some Dir" is one atom. An empty result means nothing but whitespace was left.
String NextCommandLineAtom(String& rest);

// Takes one atom into values. Returns false, with the message for the usage box, when the atom is
// not an option or not a known one.
bool InterpretCommandLineAtom(const String& atom, CommandLineValues& values, String& usage_message);

// The atom loop over the text after the program name: at most kMaxCommandLineAtoms atoms are
// looked at. Returns false with the usage message at the first atom that needs the usage box.
bool ReadCommandLineAtoms(const char* text, CommandLineValues& values, String& usage_message);

// The installer's path as the full process command line names it (program name first): the quoted
// run, or the text up to the first space, with ".EXE" added when it has no extension. This is the
// text the uninstall registration stores; the file read as the archive is the running module.
String InstallerPathFromCommandLine(const char* command_line);

// The usage box text: message and program_name are arguments of a fixed format, so whatever they
// hold is shown as typed.
String UsageText(const char* message, const char* program_name);

}  // namespace qelu
