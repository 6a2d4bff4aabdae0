#pragma once
// What the file phase collects for the phases after it: shared files with their markers, COM
// servers and type libraries to register, shortcuts to make, and the fonts installed. The install
// sequence owns one and resets it before the files are written.
#include "archive/archive_settings.h"
#include "core/containers.h"
#include "core/string.h"

namespace qelu {

// One character after a shared file's path tells the uninstaller what to do at count 0.
inline constexpr char kSharedKeepMarker = ' ';
inline constexpr char kSharedComServerMarker = '^';
inline constexpr char kSharedTypeLibraryMarker = static_cast<char>(0xA9);

struct FilePhaseLists {
  Vector<String> SharedFileList;   // full path plus at most one marker
  Vector<String> ComServerList;    // kind-7 files in record order
  Vector<String> TypeLibraryList;  // kind-8 files in record order
  Vector<ShortcutSpec> Shortcuts;  // from the records that ask for a shortcut
  // For each font: "\"face\" \"file\" ".
  String ProductFonts;
  bool FontsChanged = false;
};

}  // namespace qelu
