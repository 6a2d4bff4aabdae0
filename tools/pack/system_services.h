#pragma once

#include <filesystem>
#include <optional>

#include "core/date_time.h"

// What qelu-pack asks of the system it runs on. system_services.cpp answers on POSIX systems,
// system_services_win32.cpp on Windows; the build takes the one of its world.
namespace qelu::pack {

// Whether standard error is a terminal that can redraw the progress line in place.
bool StandardErrorIsTerminal();

// The stub that build takes when no --stub is given.
std::filesystem::path DefaultStubPath();

// A file's last write time in this machine's local time, with the time zone's rules for that date
// (so a summer file keeps its summer offset when packed in winter); nothing when it cannot be read.
std::optional<DateTime> LocalWriteTime(const std::filesystem::path& path);

}  // namespace qelu::pack
