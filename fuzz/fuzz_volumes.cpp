// The reading of volume files into the assembled data part. The input starts with the number of
// bytes the volumes must supply (u16) and the first volume's identity (u32); the rest is a chain of
// volume files, each a u8 length and that many bytes (identity and data), put in place one after
// the other each time the reader asks for a volume. The buffer is exactly as large as the bytes
// still needed, so that a write past it is caught.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/little_endian.h"
#include "driver/volumes.h"

namespace {

class OwnedSource : public qelu::ByteSource {
 public:
  explicit OwnedSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }
  bool ReadAt(int64_t offset, void* dst, int64_t n) override {
    return qelu::MemoryByteSource(bytes_.data(), Size()).ReadAt(offset, dst, n);
  }

 private:
  std::vector<uint8_t> bytes_;
};

class FuzzedVolumes : public qelu::VolumeAccess {
 public:
  FuzzedVolumes(const uint8_t* data, size_t size) : data_(data), size_(size) { PutNext(); }
  std::unique_ptr<qelu::ByteSource> Open(const qelu::String& path) override {
    if (path != current_path_.c_str()) return nullptr;
    return std::make_unique<OwnedSource>(current_);
  }
  bool AskForVolume(const qelu::VolumeRequest& request) override {
    current_path_ = "C:\\setup\\disk" + std::to_string(request.Number) + ".QEL";
    return PutNext();
  }
  void ShowProgress(int percent) override {
    if (percent < 5 || percent > 35) __builtin_trap();
  }

 private:
  bool PutNext() {
    if (size_ == 0) return false;
    const size_t length = std::min<size_t>(data_[0], size_ - 1);
    current_.assign(data_ + 1, data_ + 1 + length);
    data_ += 1 + length;
    size_ -= 1 + length;
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  std::string current_path_ = "C:\\setup\\disk2.QEL";
  std::vector<uint8_t> current_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const int64_t remaining = 1 + qelu::LoadU16(data) % 4096;
  qelu::VolumeSet set;
  set.Directory = "C:\\setup";
  set.BaseName = "disk";
  set.FirstIdentity = qelu::LoadU32(data + 2);
  set.DataSize = remaining + 10;
  std::vector<uint8_t> buffer(static_cast<size_t>(remaining));
  FuzzedVolumes volumes(data + 6, size - 6);
  qelu::ReadVolumes(set, volumes, buffer.data(), remaining);
  return 0;
}
