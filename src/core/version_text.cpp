/*
 * Platform-free text handling for version resources: it formats entries of the translation table,
 * trims NULs from values, and cleans or pads FileVersion text. Translation entries are read as
 * pairs of little-endian 16-bit words.
 */
#include "core/version_text.h"

#include <cstdint>

namespace qelu {
namespace {

unsigned WordAt(const String& bytes, int offset) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.c_str());
  // Low byte first: the bytes 0x07 0x04 give 0x0407. The caller keeps offset + 1 inside the
  // string.
  return data[offset] | (data[offset + 1] << 8);
}

}  // namespace

String DefaultVersionTranslation() { return String("\x09\x04\xE4\x04", 4); }

String VersionTranslationText(const String& translations, int index) {
  // Length / 4 counts only whole entries, so a trailing partial entry is ignored and a 2-byte
  // table has no entry 0.
  if (index < 0 || index >= translations.Length() / 4) return String();
  return String::Formatted("%04X%04X", WordAt(translations, 4 * index),
                           WordAt(translations, 4 * index + 2));
}

void RemoveTrailingNuls(String& value) { value.TrimRightChar('\0'); }

String CleanVersionText(const String& raw, bool normalise) {
  String text = raw;
  text.ReplaceChar(',', '.');
  text.Strip(" \t\r\n");
  if (!normalise || text.IsEmpty()) return text;
  text.Uppercase();
  String padded;
  int start = 0;
  for (;;) {
    int end = text.FindChar('.', start);
    if (end < 0) end = text.Length();
    const int width = end - start;
    // A component longer than ten characters is kept whole; an empty one, as in "1..2.", becomes
    // ten zeros.
    if (width < kVersionComponentWidth)
      padded.SpliceFill(padded.Length(), 0, '0', kVersionComponentWidth - width);
    padded.Append(text.c_str() + start, width);
    // A trailing dot still produces one more empty component before this return, so "1..2." ends
    // in a padded zero component.
    if (end == text.Length()) return padded;
    padded.Append('.');
    start = end + 1;
  }
}

}  // namespace qelu
