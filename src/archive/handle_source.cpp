/*
 * Implements ByteSource over a Win32 file handle: the size from GetFileSize, and reads that seek
 * and then loop until the full count arrives.
 */
#include "archive/handle_source.h"

namespace qelu {

int64_t HandleByteSource::Size() {
  DWORD high = 0;
  const DWORD low = GetFileSize(file_, &high);
  // INVALID_FILE_SIZE can also be a real low half, so only a set last error marks failure. Failure
  // gives -1.
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return -1;
  return (int64_t{high} << 32) | low;
}

bool HandleByteSource::ReadAt(int64_t offset, void* dst, int64_t n) {
  if (offset < 0 || n < 0) return false;
  // SetFilePointer rather than its Ex form: the stub also runs where only the former exists.
  LONG high = static_cast<LONG>(offset >> 32);
  // The same ambiguity applies to INVALID_SET_FILE_POINTER, so the last error is cleared first.
  SetLastError(NO_ERROR);
  const DWORD low =
      SetFilePointer(file_, static_cast<LONG>(offset & 0xFFFFFFFF), &high, FILE_BEGIN);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return false;
  auto* to = static_cast<uint8_t*>(dst);
  while (n > 0) {
    // Reads in chunks of at most 1 MiB. A short chunk fails the whole read.
    const DWORD chunk = n > (1 << 20) ? (1 << 20) : static_cast<DWORD>(n);
    DWORD read = 0;
    if (!ReadFile(file_, to, chunk, &read, nullptr) || read != chunk) return false;
    to += read;
    n -= read;
  }
  return true;
}

}  // namespace qelu
