/*
 * Hands both font steps straight to the system's font calls.
 */
#include "driver/system_font_steps_win32.h"

#include "desktop/fonts_win32.h"

namespace qelu {

void SystemFontSteps::InstallFont(const String& face_name, const String& file_name) {
  InstallSystemFont(face_name, file_name);
}

// Qualified so that the call reaches the free function and not this member again.
void SystemFontSteps::BroadcastFontChange() { qelu::BroadcastFontChange(); }

}  // namespace qelu
