/*
 * Appends uninstall entries as CRLF-ended lines, marking directories with ~ and keys with !.
 */
#include "core/uninstall_list.h"

namespace qelu {

void UninstallList::Add(const String& text, UninstallEntryKind kind) {
  if (text.Length() < 4) return;
  if (kind != UninstallEntryKind::File) {
    String key = text;
    key.Uppercase();
    // The uppercased text lists a directory or key once, across both kinds.
    if (!seen_.Set(key, true)) return;
    text_.Append(kind == UninstallEntryKind::Directory ? '~' : '!');
  }
  text_.Append(text);
  text_.Append("\r\n");
}

void UninstallList::Reset() {
  text_ = String();
  seen_.Reset(kBuckets);
}

}  // namespace qelu
