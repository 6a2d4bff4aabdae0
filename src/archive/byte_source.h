#pragma once
// The smallest random-access view of a file that the archive location needs: the installer file in
// the stub, a file or a memory block in the authoring tool and in tests.
#include <cstdint>
#include <cstring>

namespace qelu {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The size in bytes, or -1 when it cannot be determined.
  virtual int64_t Size() = 0;
  // Reads exactly n bytes at offset into dst; false when they are not all there.
  virtual bool ReadAt(int64_t offset, void* dst, int64_t n) = 0;
};

class MemoryByteSource : public ByteSource {
 public:
  MemoryByteSource(const void* data, int64_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  int64_t Size() override { return size_; }
  bool ReadAt(int64_t offset, void* dst, int64_t n) override {
    if (offset < 0 || n < 0 || offset > size_ || n > size_ - offset) return false;
    if (n > 0) std::memcpy(dst, data_ + offset, static_cast<size_t>(n));
    return true;
  }

 private:
  const uint8_t* data_;
  int64_t size_;
};

}  // namespace qelu
