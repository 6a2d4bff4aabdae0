#pragma once
// The text that carries a product's shared files from the installation to the uninstaller: each
// file's full path with its marker in double quotes, entries separated by ';'. The installer builds
// it from the shared-file list and takes a previous installation's counts back with it; the
// uninstaller lowers the counts it names.
#include "core/string.h"

namespace qelu {

// One entry of the text, its marker taken apart from the path.
struct SharedFileEntry {
  String Path;  // names the value under the SharedDLLs key
  bool Keep = false;
  bool ComServer = false;
  bool TypeLibrary = false;
};

// The entry's path without its marker: one trailing '^', then one trailing space, then one trailing
// byte 0xA9 go, in that order, each remembered.
SharedFileEntry SplitSharedFileMarker(const String& entry);

// Takes the quoted entry at the start of text (a doubled quote inside stands for one) and one ';'
// after it. False, with text left as it was after the attempt, when no entry is there: the text is
// read no further.
bool TakeSharedFileEntry(String& text, SharedFileEntry& entry);

// Appends entry (path and marker) in quotes, after a ';' unless text is empty.
void AppendSharedFileEntry(String& text, const String& entry);

}  // namespace qelu
