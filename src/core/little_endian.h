#pragma once
// Little-endian fields at any alignment: the archive, the PE headers and the other file formats
// the authoring tool reads and writes. Compilers turn each load and store into one unaligned move
// on little-endian machines.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/date_time.h"
#include "core/string.h"

namespace qelu {

inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t LoadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

inline uint64_t LoadU64(const uint8_t* p) {
  return uint64_t{LoadU32(p)} | uint64_t{LoadU32(p + 4)} << 32;
}

inline void StoreU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void StoreU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline void StoreU64(uint8_t* p, uint64_t v) {
  StoreU32(p, static_cast<uint32_t>(v));
  StoreU32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Appends fields in the archive's encodings, the counterpart of SettingsReader: the authoring
// tool lays out archives with it, and tests write damaged ones. It writes what it is given; a
// text that holds a NUL of its own is the caller's to refuse.
class FieldWriter {
 public:
  FieldWriter& U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  FieldWriter& U16(uint16_t v) {
    StoreU16(Append(2), v);
    return *this;
  }
  FieldWriter& U32(uint32_t v) {
    StoreU32(Append(4), v);
    return *this;
  }
  FieldWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  FieldWriter& U64(uint64_t v) {
    StoreU64(Append(8), v);
    return *this;
  }
  FieldWriter& Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return *this;
  }
  FieldWriter& Bytes(const std::vector<uint8_t>& bytes) {
    return Bytes(bytes.data(), bytes.size());
  }
  // The text and its NUL.
  FieldWriter& Str(const String& text) {
    return Bytes(text.c_str(), static_cast<size_t>(text.Length())).U8(0);
  }
  // An i32 length, then the bytes.
  FieldWriter& Blob(const String& bytes) {
    return I32(bytes.Length()).Bytes(bytes.c_str(), static_cast<size_t>(bytes.Length()));
  }
  FieldWriter& Time(const DateTime& t) {
    return I32(t.Year).I32(t.Month).I32(t.Day).I32(t.Hour).I32(t.Minute).I32(t.Second);
  }

  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  uint8_t* Append(size_t n) {
    bytes_.resize(bytes_.size() + n);
    return bytes_.data() + bytes_.size() - n;
  }

  std::vector<uint8_t> bytes_;
};

}  // namespace qelu
