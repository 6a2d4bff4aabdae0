#pragma once
// What the uninstaller removes, collected while the installation runs: one line per file, per
// directory ("~" in front) and per class key ("!" in front). The text becomes the removal list of
// Uninstall.DAT; the file, shortcut and background-bitmap phases all add to it, so it sits low.
#include "core/containers.h"
#include "core/string.h"

namespace qelu {

enum class UninstallEntryKind { File = 0, Directory = 1, RegistryKey = 2 };

class UninstallList {
 public:
  UninstallList() { seen_.Reset(kBuckets); }

  // Texts shorter than 4 characters are ignored. Files may repeat; a directory or key is listed
  // once, whatever its letter case.
  void Add(const String& text, UninstallEntryKind kind);
  // Empties the text and forgets which directories and keys were listed.
  void Reset();
  const String& Text() const { return text_; }

 private:
  static constexpr int kBuckets = 40;
  String text_;
  HashMap<bool, String> seen_;
};

}  // namespace qelu
