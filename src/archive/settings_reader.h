#pragma once
// A read position over a block of archive bytes: the decompressed settings block, and the data part
// from which the file records are read. A read that finds fewer bytes than it wants copies what is
// there, fills the rest with zeros, moves to the end and marks the reader as failed; the settings
// rely on their range tests to catch such a block, the file records on Failed().
#include <cstdint>

#include "archive/archive_settings.h"
#include "core/string.h"

namespace qelu {

class SettingsReader {
 public:
  SettingsReader(const uint8_t* data, int64_t size) : data_(data), size_(size < 0 ? 0 : size) {}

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

}  // namespace qelu
