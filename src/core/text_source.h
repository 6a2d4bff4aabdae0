#pragma once
// The texts of the chosen language by string id. The user interface reads them from the archive's
// string table and hands them to the run; the helpers every layer shares read them from there.
#include "core/string.h"
#include "core/text_fill.h"

namespace qelu {

class TextSource {
 public:
  virtual ~TextSource() = default;
  // The text of id; an empty text for an id the source does not hold.
  virtual String Text(int id) = 0;
  // The text of id filled with values (core/text_fill.h). A source that puts outside texts into
  // its texts (a product name) keeps them from acting as conversions.
  virtual String FilledText(int id, FillValues values) { return FillText(Text(id), values); }
};

}  // namespace qelu
