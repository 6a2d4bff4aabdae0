/*
 * Reports why a packed file name would leave its destination folder, checking for a leading
 * separator, then a drive letter, then each part split at backslashes and slashes.
 */
#include "tools/pack/manifest/target_name.h"

#include <algorithm>

namespace qelu::pack {

const char* WhyNameLeavesItsFolder(const std::string& name) {
  if (!name.empty() && (name[0] == '\\' || name[0] == '/')) {
    return "starts with a backslash or slash";
  }
  const bool letter = name.size() >= 2 &&
                      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  if (letter && name[1] == ':') return "names a drive";
  size_t start = 0;
  // After a trailing separator, start equals name.size(), which gives one empty part that passes.
  // "." passes with one dot, while ". ." fails with two.
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    const std::string component = name.substr(start, end - start);
    if (component.find_first_not_of(". ") == std::string::npos &&
        std::count(component.begin(), component.end(), '.') >= 2) {
      return "has a \"..\" part";
    }
    start = end + 1;
  }
  return nullptr;
}

}  // namespace qelu::pack
