/*
 * Takes a shared-file entry apart into its path and marker flags, and reads or appends entries of
 * the quoted, ';'-separated text; each entry taken from the text goes through
 * SplitSharedFileMarker.
 */
#include "actions/shared_files_text.h"

#include "actions/file_phase_lists.h"

namespace qelu {

SharedFileEntry SplitSharedFileMarker(const String& entry) {
  SharedFileEntry result;
  result.Path = entry;
  // Order matters: only a caret at the very end is taken, so "a.dll^ " keeps its caret as part of
  // the path.
  result.ComServer = result.Path.DropLastIf(kSharedComServerMarker);
  result.Keep = result.Path.DropLastIf(kSharedKeepMarker);
  result.TypeLibrary = result.Path.DropLastIf(kSharedTypeLibraryMarker);
  return result;
}

bool TakeSharedFileEntry(String& text, SharedFileEntry& entry) {
  const String quoted = text.ExtractQuoted('"', 0);
  if (quoted.IsEmpty()) return false;
  text.DropFirstIf(';');
  entry = SplitSharedFileMarker(quoted);
  return true;
}

void AppendSharedFileEntry(String& text, const String& entry) {
  if (!text.IsEmpty()) text += ';';
  text += '"';
  text += entry;
  text += '"';
}

}  // namespace qelu
