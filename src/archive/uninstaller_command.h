#pragma once
// How an installed product's uninstaller is started: the same stub with the product's key name. The
// Uninstall key's command lines and the links to the uninstaller both say it, so it sits below
// both.
#include "core/string.h"

namespace qelu {

// The uninstaller's arguments: /u:"key name".
String UninstallCommandArguments(const String& key_name);

}  // namespace qelu
