#pragma once
// Shell links (.LNK files), written through the shell's link object. The process initialises OLE
// once at its start and ends it on its way out; nothing here does either.
#include "core/string.h"

namespace qelu {

// What a link starts. Empty arguments and an empty working directory stay unset; an empty icon
// means the target's own.
struct LinkTarget {
  String Target;
  String Arguments;
  String WorkingDir;
  String Icon;
};

// Saves a link to link.Target at link_path, making the missing directories of the path first.
// link_path gets ".LNK" unless it holds that text already, and so names the file saved. No
// description, hot key or show command is set. False when the link object or its file interface
// is missing, a directory cannot be made, the path is too long for the link object, or the save
// fails; the thread's last error then tells why.
bool CreateShellLink(String& link_path, const LinkTarget& link);

}  // namespace qelu
