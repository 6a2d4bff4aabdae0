#include "uninstall/font_removal_win32.h"

#include "actions/reboot_operations_win32.h"
#include "core/path.h"
#include "core/run_win32.h"
#include "core/string_ids.h"
#include "core/user_interface_win32.h"
#include "desktop/directory_variables_win32.h"
#include "desktop/fonts_win32.h"

namespace qelu {
namespace {

String TakeQuotedToken(String& text) {
  text.TrimLeft();
  return text.ExtractQuoted('"', 0);
}

bool MayRemoveFont(const String& face_name) {
  const Run& run = *CurrentRun();
  if (run.AutomaticMode || !Has(run.ProductFlags, kFlagAskBeforeEachFont)) return true;
  return Ui().ShowMessageBox(BoxOwner(), LocalizedText(kFontQuestion, {face_name}).c_str(),
                             LocalizedText(kFontCaption).c_str(),
                             MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

void RemoveProductFonts(String font_list) {
  bool fonts_changed = false;
  const String font_dir = SystemDirectoryVariables().FontDir();
  for (;;) {
    const String face_name = TakeQuotedToken(font_list);
    if (face_name.IsEmpty()) break;
    const String file_name = TakeQuotedToken(font_list);
    if (file_name.IsEmpty()) break;
    if (!MayRemoveFont(face_name)) continue;
    RemoveSystemFont(face_name, file_name);
    (void)RemoveFile(JoinPath(font_dir, file_name), 0);
    fonts_changed = true;
  }
  if (fonts_changed) BroadcastFontChange();
}

}  // namespace qelu
