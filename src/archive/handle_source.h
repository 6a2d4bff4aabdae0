#pragma once
// The installer's open file as a byte source for the archive location.
#include <windows.h>

#include "archive/byte_source.h"

namespace qelu {

class HandleByteSource : public ByteSource {
 public:
  // The handle stays owned by the caller.
  explicit HandleByteSource(HANDLE file) : file_(file) {}
  int64_t Size() override;
  bool ReadAt(int64_t offset, void* dst, int64_t n) override;

 private:
  HANDLE file_;
};

}  // namespace qelu
