#pragma once
// Little-endian fields in byte buffers, for the PE headers and the archive the tool writes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qelu::pack {

inline uint32_t GetLe(std::span<const uint8_t> bytes, size_t offset, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[offset + i];
  return value;
}
inline uint16_t GetU16(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>(GetLe(bytes, offset, 2));
}
inline uint32_t GetU32(std::span<const uint8_t> bytes, size_t offset) {
  return GetLe(bytes, offset, 4);
}

inline void PutLe(std::span<uint8_t> bytes, size_t offset, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Appends fields in the archive's encodings.
class ByteWriter {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void I32(int32_t v) { Le(static_cast<uint32_t>(v), 4); }
  void U64(uint64_t v) { Le(v, 8); }
  // NUL-terminated; the text must hold no NUL of its own.
  void Str(const std::string& text) {
    Bytes(text.data(), text.size());
    U8(0);
  }
  void Bytes(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  void Le(uint64_t v, int width) {
    for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace qelu::pack
