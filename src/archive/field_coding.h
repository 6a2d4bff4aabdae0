#pragma once
// The archive's field encodings, both ways: little-endian integers, NUL-ended texts, length-led
// blobs and time stamps, as the header, the settings block and the file records hold them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/date_time.h"
#include "core/little_endian.h"
#include "core/string.h"

namespace qelu {

// A read position over a block of archive bytes: the header, the decompressed settings block, and
// the data part from which the file records are read. A read that finds fewer bytes than it wants
// copies what is there, fills the rest with zeros, moves to the end and marks the reader as failed;
// the settings rely on their range tests to catch such a block, the file records on Failed().
class FieldReader {
 public:
  FieldReader(const uint8_t* data, int64_t size) : data_(data), size_(size < 0 ? 0 : size) {}

  bool Failed() const { return failed_; }
  int64_t Position() const { return position_; }
  int64_t Remaining() const { return size_ - position_; }
  const uint8_t* Current() const { return data_ + position_; }

  bool Read(void* dst, int64_t n);
  // Moves past n bytes; fails (moving to the end) when fewer remain.
  bool Skip(int64_t n);
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64();
  DateTime Time();
  // The bytes up to a NUL, which is consumed; a text that runs into the end stops there.
  String Str();
  // n bytes as a String; what is missing at the end is left out, so a size from a damaged block
  // allocates no more than the block holds.
  String Bytes(int64_t n);
  // An i32 length, then that many bytes; a negative length reads nothing more.
  String Blob();

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t position_ = 0;
  bool failed_ = false;
};

// Appends fields in the same encodings: the authoring tool lays out archives with it, and tests
// write damaged ones. It writes what it is given; a text that holds a NUL of its own, which would
// end early when read back, is noted for the caller to refuse.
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
    if (std::memchr(text.c_str(), 0, static_cast<size_t>(text.Length())) != nullptr) held_nul_ = true;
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
  // Whether a text written so far held a NUL of its own.
  bool HeldNul() const { return held_nul_; }

 private:
  uint8_t* Append(size_t n) {
    bytes_.resize(bytes_.size() + n);
    return bytes_.data() + bytes_.size() - n;
  }

  std::vector<uint8_t> bytes_;
  bool held_nul_ = false;
};

}  // namespace qelu
