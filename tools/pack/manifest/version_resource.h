#pragma once
// The version text of a packed file, read from its own version resource the way the installer
// reads the file it may replace: the "FileVersion" string of the first translation.
#include <cstdint>
#include <span>
#include <string>

namespace qelu::pack {

// The FileVersion text in ANSI with ',' made '.' and blanks removed ("5, 0, 2195, 1" gives
// "5.0.2195.1"); empty when the file is no PE file or has no such value.
std::string FileVersionText(std::span<const uint8_t> file);

}  // namespace qelu::pack
