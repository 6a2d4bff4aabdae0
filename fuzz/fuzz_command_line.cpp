// The stub's command line: the text up to the first NUL is what WinMain receives after the program
// name, the whole input is the process command line the installer's path is taken from. Every
// call must take at least one character off the line, the atom loop must end, a refusal must come
// with one of the two usage messages, and the usage box must show message and program name as
// typed, percent signs included.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/command_line_values.h"
#include "driver/command_line.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const char* line = input.c_str();

  // Atom by atom, unlimited: each atom shortens the rest, and only whitespace ends the loop.
  qelu::String rest = line;
  for (int before = rest.Length(); !rest.IsEmpty(); before = rest.Length()) {
    const qelu::String atom = qelu::NextCommandLineAtom(rest);
    if (atom.IsEmpty()) {
      Check(rest.IsEmpty());
      break;
    }
    Check(rest.Length() < before);
  }

  qelu::CommandLineValues values;
  qelu::String message;
  if (!qelu::ReadCommandLineAtoms(line, values, message)) {
    Check(message.StartsWith("Unexpected command line parameter:\n") ||
          message.StartsWith("Illegal command line atom:\n"));
  }

  const qelu::String path = qelu::InstallerPathFromCommandLine(line);
  const qelu::String usage = qelu::UsageText(message.c_str(), path.c_str());
  const qelu::String expected_start = message + "\r\n\r\nUsage:\r\n" + path + " [/a] ";
  Check(usage.StartsWith(expected_start.c_str()));
  return 0;
}
