#pragma once
// The English texts that every installer carries unless its manifest says otherwise: one for each
// string id the installer and the uninstaller look up.
#include <string>
#include <vector>

namespace qelu::pack {

inline constexpr char kDefaultLanguage[] = "English";

// Index = string id; ids nobody looks up are empty. Texts use CR LF line ends.
const std::vector<std::string>& DefaultEnglishStrings();

}  // namespace qelu::pack
