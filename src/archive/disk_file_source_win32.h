#pragma once
// An open DiskFile as the byte source of the archive location.
#include "archive/byte_source.h"
#include "core/disk_file_win32.h"

namespace qelu {

class DiskFileSource : public ByteSource {
 public:
  // The file stays owned by the caller and open while the source is used.
  explicit DiskFileSource(DiskFile& file) : file_(file) {}
  int64_t Size() override { return file_.Size(); }
  // Positions of the file are signed 32-bit values: anything beyond them is not there.
  bool ReadAt(int64_t offset, void* dst, int64_t n) override {
    if (offset < 0 || n < 0 || offset > 0x7FFFFFFF || n > 0x7FFFFFFF - offset) return false;
    return n == 0 || file_.ReadAt(static_cast<int>(offset), dst, static_cast<int>(n));
  }

 private:
  DiskFile& file_;
};

}  // namespace qelu
