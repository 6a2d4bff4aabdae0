#pragma once
// Archive texts are Windows ANSI (code page 1252) bytes; manifests and inspect output are UTF-8.
// The mapping is a bijection over all 256 byte values (the five bytes that code page 1252 leaves
// undefined map to the C1 control characters of the same value), so any archive text survives a
// trip through JSON unchanged.
#include <cstdint>
#include <optional>
#include <string>

namespace qelu::pack {

// The ANSI bytes of a UTF-8 text; nullopt when the text is not valid UTF-8, holds a character
// that code page 1252 cannot represent, or holds a NUL (archive texts end at the first NUL).
std::optional<std::string> Utf8ToAnsi(const std::string& utf8);

// The ANSI byte of a Unicode code point, when it has one.
std::optional<char> AnsiCharOf(uint32_t code_point);

// The UTF-8 form of ANSI bytes.
std::string AnsiToUtf8(const std::string& ansi);

}  // namespace qelu::pack
