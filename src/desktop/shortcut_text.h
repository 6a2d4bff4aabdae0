#pragma once
// The text rules of shortcuts that need no system: the link file's suffix, and the arguments that
// name another program for the link to start.
#include "core/string.h"

namespace qelu {

// Appends ".LNK" unless the path already holds that text somewhere, in any letter case.
void AddLinkSuffix(String& link_path);

// Arguments that begin with a tilde and a double-quoted program ("~\"C:\\dir\\tool.exe\" /x")
// point the link at that program instead of the record's own file. Then the program (a doubled
// quote inside stands for one) moves into target, arguments keep the rest without its leading
// blanks, and the result is true; other arguments leave both texts alone.
bool TakeTargetFromArguments(String& arguments, String& target);

}  // namespace qelu
