/*
 * Removes fonts listed as pairs of quoted face and file names. It asks about each font only when
 * the product requests that and the run is not in automatic mode. The system is told about changed
 * fonts once, at the end.
 */
#include "uninstall/font_removal_win32.h"

#include "actions/reboot_operations_win32.h"
#include "core/path.h"
#include "core/run_win32.h"
#include "core/string_ids.h"
#include "desktop/directory_variables_win32.h"
#include "desktop/fonts_win32.h"

namespace qelu {
namespace {

String TakeQuotedToken(String& text) {
  text.TrimLeft();
  return text.ExtractQuoted('"', 0);
}

bool MayRemoveFont(const RunValues& run, const String& face_name) {
  if (run.AutomaticMode || !Has(run.ProductFlags, kFlagAskBeforeEachFont)) return true;
  return AskLocalized(LocalizedText(kFontQuestion, {face_name}), kFontCaption,
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

void RemoveProductFonts(const RunValues& run, String font_list) {
  bool fonts_changed = false;
  const String font_dir = SystemDirectoryVariables().FontDir();
  for (;;) {
    const String face_name = TakeQuotedToken(font_list);
    // An empty face or file name, or the end of the list, stops the walk. A face without its file
    // name is therefore not removed.
    if (face_name.IsEmpty()) break;
    const String file_name = TakeQuotedToken(font_list);
    if (file_name.IsEmpty()) break;
    if (!MayRemoveFont(run, face_name)) continue;
    RemoveSystemFont(face_name, file_name);
    (void)RemoveFile(JoinPath(font_dir, file_name), 0);
    fonts_changed = true;
  }
  if (fonts_changed) BroadcastFontChange();
}

}  // namespace qelu
