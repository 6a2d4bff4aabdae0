#pragma once
// The file phase's font steps as the running system takes them: the font list, the loaded font
// and the change broadcast.
#include "actions/extract_files_win32.h"

namespace qelu {

class SystemFontSteps : public FontSteps {
 public:
  void InstallFont(const String& face_name, const String& file_name) override;
  void BroadcastFontChange() override;
};

}  // namespace qelu
