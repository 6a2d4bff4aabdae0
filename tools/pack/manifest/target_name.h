#pragma once
// The installer joins a packed file's name to its destination folder as it is, so a name that
// reaches outside that folder would put the file anywhere on the machine.
#include <string>

namespace qelu::pack {

// Why name, joined to a folder, would leave it: a ".." part (Windows drops trailing dots and
// spaces from a name, so "..." or ".. " climbs as ".." does), a drive letter, or a leading
// backslash or slash; nullptr when it stays below the folder.
const char* WhyNameLeavesItsFolder(const std::string& name);

}  // namespace qelu::pack
