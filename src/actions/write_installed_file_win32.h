#pragma once
// The single way a file's content is put on disk: three attempts with optional verification, the
// packed time and attributes applied, and, for a file that is in use, replacement at the next
// start through a temporary copy.
#include <cstdint>

#include "core/date_time.h"
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// The attributes argument that leaves the written file's attributes alone.
inline constexpr uint32_t kKeepAttributes = 0xFFFFFFFF;

enum class [[nodiscard]] WriteOutcome{
    kWritten,       // on disk with its content
    kNotWritten,    // reported; also when the replacement at the next start was registered
    kNegativeSize,  // a damaged archive: nothing was tried
};

// Writes size bytes of content to path. A failure paragraph goes to report; a replacement that was
// registered goes to the run's InstallLog instead and sets the restart-required flag.
// existed_before: the target was there when the write was decided, which lets an unwritable file be
// replaced at the next start (so does the run's flag for missing files).
WriteOutcome WriteInstalledFile(Run& run, const String& path, const void* content, int size,
                                const DateTime& file_time, String& report, uint32_t attributes,
                                bool existed_before);

}  // namespace qelu
