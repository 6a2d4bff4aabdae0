/*
 * Builds the uninstaller's arguments by wrapping the key name in /u:"…".
 */
#include "archive/uninstaller_command.h"

namespace qelu {

String UninstallCommandArguments(const String& key_name) {
  String arguments("/u:\"");
  arguments += key_name;
  arguments += '"';
  return arguments;
}

}  // namespace qelu
