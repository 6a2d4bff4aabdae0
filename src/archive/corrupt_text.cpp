#include "archive/corrupt_text.h"

#include "archive/archive_codes.h"

namespace qelu {

String CorruptArchiveText(const String* text, ArchiveCode code) {
  String result =
      (text != nullptr && !text->IsEmpty()) ? *text : String(kCorruptArchiveFallbackText);
  const int at = result.Find("%d");
  if (at >= 0) {
    const String number = String::FromInteger(ArchiveCodeNumber(code));
    result.Splice(at, 2, number.c_str(), number.Length());
  }
  return result;
}

}  // namespace qelu
