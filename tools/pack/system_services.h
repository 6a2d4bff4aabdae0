#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"

// What qelu-pack asks of the system it runs on. system_services.cpp answers on POSIX systems,
// system_services_win32.cpp on Windows; the build takes the one of its world.
namespace qelu::pack {

// The arguments after the program's name, as UTF-8 text (main's own are in the code page on
// Windows, which cannot hold every file name).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// How a program that RunProgram ran ended.
struct ProgramEnd {
  bool Found = true;       // false: there is no such program on the PATH
  bool Succeeded = false;  // it exited with code 0
  std::string How;         // "exit code 3", "signal 9"
};

// Runs program, looked up on the PATH, with args (no shell) and waits for it; its standard output
// goes nowhere, its standard error to ours. Throws PackError when it cannot be started otherwise.
ProgramEnd RunProgram(const std::string& program, const std::vector<std::string>& args);

// Whether standard error is a terminal that can redraw the progress line in place.
bool StandardErrorIsTerminal();

// The stub that build takes when no --stub is given.
std::filesystem::path DefaultStubPath();

// A file's last write time in this machine's local time, with the time zone's rules for that date
// (so a summer file keeps its summer offset when packed in winter); nothing when it cannot be read.
std::optional<DateTime> LocalWriteTime(const std::filesystem::path& path);

}  // namespace qelu::pack
