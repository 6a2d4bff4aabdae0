#pragma once
// The texts of the chosen language by string id. The user interface reads them from the archive's
// string table and hands them to the run; the helpers every layer shares read them from there.
#include "core/string.h"

namespace qelu {

class TextSource {
 public:
  virtual ~TextSource() = default;
  // The text of id; an empty text for an id the source does not hold.
  virtual String Text(int id) = 0;
};

}  // namespace qelu
