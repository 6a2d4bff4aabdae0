#include "ui/localized_text.h"

namespace qelu {

String LocalizedText(int id) { return String(); }

}  // namespace qelu
