#pragma once
// After a complete uninstallation the uninstaller's own file, which the running process holds,
// is deleted by a batch that runs on in a console of its own after the process has ended.
#include "core/containers.h"
#include "core/string.h"
#include "uninstall/uninstaller_win32.h"

namespace qelu {

enum SelfRemovalResult : int {
  kSelfRemovalStarted = 0,
  kSelfRemovalNotWritten = 1,
  kSelfRemovalNotStarted = 2,
};

// The executable the batch deletes: the running program when it is the installed uninstaller,
// else the installed uninstaller (not running, so deleted at once); an installer copy started
// with /u: stays. Empty when no installed uninstaller is known.
String ExecutableToRemove(const String& installed_uninstaller, const String& running_program);

// The folders that the installation made above its directory (nearest first), up to the first
// that the system keeps: they go with the product's folder when nothing else is in them, as the
// start-menu folder's parents do; a folder that was there before is not among them and stays.
Vector<String> ParentsToRemove(const Vector<String>& made_parents);

// Writes "c:\delunins.bat" and starts it minimised through the command interpreter.
SelfRemovalResult StartSelfRemoval(const UninstalledProduct& product);

}  // namespace qelu
