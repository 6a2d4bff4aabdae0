#pragma once
// The installer's own file, opened for reading (others may read and write it) so that the archive
// can be read from it.
#include <windows.h>

#include "core/string.h"

namespace qelu {

class InstallerFile {
 public:
  InstallerFile() = default;
  ~InstallerFile();
  InstallerFile(InstallerFile&& other) noexcept;
  InstallerFile& operator=(InstallerFile&& other) noexcept;
  InstallerFile(const InstallerFile&) = delete;
  InstallerFile& operator=(const InstallerFile&) = delete;

  // Opens an existing file read-only; returns the file error code (0 on success) and keeps its
  // text for LastError.
  int Open(const String& path);
  HANDLE Handle() const { return handle_; }
  const String& LastError() const { return last_error_; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  String last_error_;
};

// Opens the running module's own file, or ends through the fatal path saying why it could not.
InstallerFile OpenOwnFileOrExit();

}  // namespace qelu
