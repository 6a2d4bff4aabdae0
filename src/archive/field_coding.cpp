/*
 * Implements FieldReader's reads over a bounded block of bytes. Each read is clamped to the bytes
 * that remain. A short read zero-fills what it could not copy, moves to or toward the end, and
 * sets the failed flag, which stays set for every later read.
 */
#include "archive/field_coding.h"

#include <cstring>

#include "core/little_endian.h"

namespace qelu {

bool FieldReader::Read(void* dst, int64_t n) {
  // A negative count fails without marking the reader; a zero count succeeds.
  if (n <= 0) return n == 0;
  const int64_t have = n < Remaining() ? n : Remaining();
  if (have > 0) std::memcpy(dst, data_ + position_, static_cast<size_t>(have));
  position_ += have;
  if (have == n) return true;
  // Zero-filling means that, for example, U32 with two bytes left returns those two bytes as its
  // low half and zeros above.
  std::memset(static_cast<uint8_t*>(dst) + have, 0, static_cast<size_t>(n - have));
  failed_ = true;
  return false;
}

bool FieldReader::Skip(int64_t n) {
  if (n >= 0 && n <= Remaining()) {
    position_ += n;
    return true;
  }
  // Moving to the end makes every later read find nothing and fail.
  position_ = size_;
  failed_ = true;
  return false;
}

uint8_t FieldReader::U8() {
  // Read zero-fills on failure, so value is never left uninitialised.
  uint8_t value;
  Read(&value, 1);
  return value;
}

uint16_t FieldReader::U16() {
  uint8_t bytes[2];
  Read(bytes, 2);
  return LoadU16(bytes);
}

uint32_t FieldReader::U32() {
  uint8_t bytes[4];
  Read(bytes, 4);
  return LoadU32(bytes);
}

uint64_t FieldReader::U64() {
  uint8_t bytes[8];
  Read(bytes, 8);
  return LoadU64(bytes);
}

DateTime FieldReader::Time() {
  DateTime value;
  value.Year = I32();
  value.Month = I32();
  value.Day = I32();
  value.Hour = I32();
  value.Minute = I32();
  value.Second = I32();
  return value;
}

String FieldReader::Str() {
  const uint8_t* start = data_ + position_;
  // The search for the NUL is limited to the block, so it never reads past size_.
  const void* nul =
      Remaining() > 0 ? std::memchr(start, 0, static_cast<size_t>(Remaining())) : nullptr;
  const int64_t length = nul != nullptr ? static_cast<const uint8_t*>(nul) - start : Remaining();
  String text(reinterpret_cast<const char*>(start), static_cast<int>(length));
  if (nul != nullptr) {
    // The extra byte consumes the NUL.
    position_ += length + 1;
  } else {
    position_ = size_;
    failed_ = true;
  }
  return text;
}

String FieldReader::Bytes(int64_t n) {
  if (n <= 0) return String();
  const int64_t have = n < Remaining() ? n : Remaining();
  // Takes only the bytes present; Skip(n) then marks the reader failed when n was more than
  // remained.
  String bytes(reinterpret_cast<const char*>(data_ + position_), static_cast<int>(have));
  Skip(n);
  return bytes;
}

String FieldReader::Blob() {
  const int32_t length = I32();
  // A negative length leaves the position just after the length field.
  if (length < 0) {
    failed_ = true;
    return String();
  }
  return Bytes(length);
}

}  // namespace qelu
