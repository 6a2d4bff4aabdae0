#include "driver/stop_corrupt_archive_win32.h"

#include "archive/archive_codes.h"
#include "archive/archive_header.h"
#include "archive/corrupt_text.h"
#include "core/fatal.h"
#include "core/run_win32.h"
#include "core/string_ids.h"

namespace qelu {

namespace {}  // namespace

void StopCorruptArchive(ArchiveCode code) {
  // String 13 declares one "%d", the code's number; the English fallback stands in for an empty
  // one.
  String text = LocalizedText(kCorruptInstaller, {ArchiveCodeNumber(code)});
  if (text.IsEmpty()) text = CorruptArchiveText(nullptr, code);
  FatalWithText(text.c_str());
}

void RequireArchiveOk(ArchiveCode result, int32_t format_version) {
  switch (result) {
    case ArchiveCode::kOk:
      return;
    case ArchiveCode::kNoArchiveSection:
      FatalWithText(kNoArchiveText);
    case ArchiveCode::kFormatTooNew:
      FatalWithText(FormatVersionMessage(format_version).c_str());
    default:
      StopCorruptArchive(result);
  }
}

}  // namespace qelu
