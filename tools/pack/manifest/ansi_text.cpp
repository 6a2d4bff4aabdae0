/*
 * Converts between code page 1252 bytes and UTF-8 by hand. Bytes 0x80 to 0x9F take their code
 * points from kHighControls and every other byte is its own code point. AnsiCharOf inverts that
 * mapping, Utf8ToAnsi decodes UTF-8 one sequence at a time and maps each code point back, and
 * AnsiToUtf8 encodes each byte's code point.
 */
#include "tools/pack/manifest/ansi_text.h"

#include <cstdint>

namespace qelu::pack {
namespace {

// Code points of the bytes 0x80 to 0x9F; the others equal their byte value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint32_t CodePointOfByte(uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    // Three bytes at most are needed, since inputs come from CodePointOfByte, whose values fit
    // char16_t; e.g. 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::optional<char> AnsiCharOf(uint32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point < 0x100)) {
    return static_cast<char>(code_point);
  }
  // A linear search of the 32 table entries for code points outside the direct ranges.
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == code_point) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

std::optional<std::string> Utf8ToAnsi(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const uint8_t lead = static_cast<uint8_t>(utf8[i]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    // Rejects an invalid lead byte and a sequence cut off by the end: a lone 0xC3 as the last byte
    // leaves 1 byte, not more than extra = 1.
    if (extra < 0 || utf8.size() - i <= static_cast<size_t>(extra)) return std::nullopt;
    // The lead byte's payload mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuation bytes; C3 A9
    // gives (3 << 6) | 0x29 = 0xE9.
    uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const uint8_t next = static_cast<uint8_t>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    i += extra + 1;
    // A NUL would end the archive text early, so it is refused.
    if (c == 0) return std::nullopt;
    const std::optional<char> byte = AnsiCharOf(c);
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

std::string AnsiToUtf8(const std::string& ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char c : ansi) AppendUtf8(out, CodePointOfByte(static_cast<uint8_t>(c)));
  return out;
}

}  // namespace qelu::pack
