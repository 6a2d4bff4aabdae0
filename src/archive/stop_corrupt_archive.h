#pragma once
// The single end of a run whose archive is damaged.
#include "archive/string_table.h"

namespace qelu {

// Shows the corrupt-installer text with code in the "FATAL ERROR" box and shuts down. strings:
// the archive's table once it has been read, for the localized text (string 13).
[[noreturn]] void StopCorruptArchive(int code, const StringTable* strings = nullptr);

// The message for an archive of a newer format, through the same fatal end.
[[noreturn]] void StopFormatTooNew(int format_version);

}  // namespace qelu
