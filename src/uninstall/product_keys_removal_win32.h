#pragma once
// The product's own keys under "Software\" of HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER deleted,
// with the parents that the deletion leaves empty.
#include "core/string.h"

namespace qelu {

// product_registry is the path below "Software\" (the key's "ProductRegistry"); nothing for an
// empty one.
void RemoveProductKeys(const String& product_registry);

}  // namespace qelu
