/*
 * Opens a file read-only with read and write sharing, and turns a failed open into a numbered file
 * error and its text, which InstallerFile keeps for LastError. OpenOwnFileOrExit opens the running
 * module's path in this way and ends through the fatal path when the open fails.
 */
#include "driver/installer_file.h"

#include <utility>

#include "core/fatal.h"
#include "driver/run.h"

namespace qelu {
namespace {

// One row of kOpenErrors: a system error, the file error code returned for it, and that code's
// text.
struct OpenError {
  DWORD system_error;
  int code;
  const char* text;
};

// The file error codes and texts an open for reading can produce.
constexpr OpenError kOpenErrors[] = {
    {ERROR_FILE_NOT_FOUND, 3, "The file was not found."},
    {ERROR_PATH_NOT_FOUND, 4, "The directory does not exist."},
    {ERROR_SHARING_VIOLATION, 5, "The file is locked by another application."},
    {ERROR_TOO_MANY_OPEN_FILES, 7, "Too many files are already open."},
    {ERROR_INVALID_PARAMETER, 8, "An invalid parameter was used."},
    {ERROR_ACCESS_DENIED, 11, "Access denied."},
    {ERROR_INVALID_NAME, 2, "The filename is invalid."},
};

}  // namespace

InstallerFile::~InstallerFile() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

InstallerFile::InstallerFile(InstallerFile&& other) noexcept
    : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)),
      last_error_(std::move(other.last_error_)) {}

// Swapping hands this object's old handle to other, and other's destructor closes it.
InstallerFile& InstallerFile::operator=(InstallerFile&& other) noexcept {
  std::swap(handle_, other.handle_);
  std::swap(last_error_, other.last_error_);
  return *this;
}

int InstallerFile::Open(const String& path) {
  // Any handle still held is closed first, so a failed reopen leaves the object without a handle.
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
  // An empty path returns 2 without calling the system, the same code that ERROR_INVALID_NAME maps
  // to.
  if (path.IsEmpty()) {
    last_error_ = "The filename is invalid.";
    return 2;
  }
  handle_ = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ != INVALID_HANDLE_VALUE) return 0;
  DWORD error = GetLastError();
  for (const OpenError& e : kOpenErrors) {
    if (e.system_error == error) {
      last_error_ = e.text;
      return e.code;
    }
  }
  // Every system error not in the table becomes code 1.
  last_error_ = "An unknown error occurred.";
  return 1;
}

InstallerFile OpenOwnFileOrExit() {
  // The running module, not the name on the command line: a caller must not be able to make the
  // stub read another file as its own archive.
  String path = OwnExecutablePath();
  InstallerFile file;
  int error = file.Open(path);
  if (error != 0) {
    FatalWithFormat(
        "Error code 1: The self-extracting archive could not open itself.\r\nFilename: "
        "%s\r\nError #%d: %s",
        path.c_str(), error, file.LastError().c_str());
  }
  return file;
}

}  // namespace qelu
