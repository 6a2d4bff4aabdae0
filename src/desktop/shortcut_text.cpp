/*
 * Carries out the two text rules for shortcut records: the link suffix and a program named in the
 * arguments.
 */
#include "desktop/shortcut_text.h"

namespace qelu {

void AddLinkSuffix(String& link_path) {
  if (link_path.Find(".LNK", 0, kFindIgnoreCase) < 0) link_path.Append(".LNK");
}

bool TakeTargetFromArguments(String& arguments, String& target) {
  if (!arguments.StartsWith("~\"")) return false;
  // Only the tilde goes, so ExtractQuoted finds the opening quote at index 0.
  arguments.DropFirst(1);
  target = arguments.ExtractQuoted('"', 0);
  target.TrimUnquoteTrim();
  arguments.TrimLeft();
  return true;
}

}  // namespace qelu
