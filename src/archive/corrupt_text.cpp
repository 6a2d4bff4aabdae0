/*
 * Picks the archive's text, or the English fallback when it is null or empty, and fills in the
 * code's number.
 */
#include "archive/corrupt_text.h"

#include "archive/archive_codes.h"
#include "core/text_fill.h"

namespace qelu {

String CorruptArchiveText(const String* text, ArchiveCode code) {
  const int number = ArchiveCodeNumber(code);
  if (text == nullptr || text->IsEmpty()) return FillText(kCorruptArchiveFallbackText, {number});
  return FillText(*text, {number});
}

}  // namespace qelu
