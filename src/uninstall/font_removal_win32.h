#pragma once
// The fonts an installation put into the system's fonts directory, taken out of the system's font
// list and deleted.
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// font_list holds quoted pairs of face name and file name, as the key's "ProductFonts" carries
// them. With kFlagAskBeforeEachFont (and not in automatic mode) each font is asked about with text
// 56 first. The font change is announced once when a font went.
void RemoveProductFonts(const RunValues& run, String font_list);

}  // namespace qelu
