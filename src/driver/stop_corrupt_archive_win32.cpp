#include "driver/stop_corrupt_archive_win32.h"

#include "archive/archive_codes.h"
#include "archive/archive_header.h"
#include "archive/corrupt_text.h"
#include "core/fatal.h"
#include "core/run_win32.h"

namespace qelu {

namespace {
constexpr int kCorruptInstallerText = 13;
}  // namespace

void StopCorruptArchive(ArchiveCode code) {
  const String localized = LocalizedText(kCorruptInstallerText);
  FatalWithText(CorruptArchiveText(&localized, code).c_str());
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
