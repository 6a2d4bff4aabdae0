#pragma once
// The ends of a run whose archive is damaged, missing or too new. Each shows its text in the
// "FATAL ERROR" box and shuts down.
#include <cstdint>

#include "archive/archive_codes.h"

namespace qelu {

// The corrupt-installer text (kCorruptInstaller, or the English fallback) with code.
[[noreturn]] void StopCorruptArchive(ArchiveCode code);

// Returns when result is kOk. Otherwise ends the run: kNoArchiveSection with the "no installation
// archive present" text, kFormatTooNew with the version message for format_version, and every
// other result through StopCorruptArchive.
void RequireArchiveOk(ArchiveCode result, int32_t format_version = 0);

}  // namespace qelu
