#include "archive/codec.h"

#include <bit>
#include <cstring>
#include <new>

#include "core/little_endian.h"

namespace qelu {
namespace {

// Reads the token stream least significant bit first. Positions are bit numbers from the stream's
// start; the reader never touches a byte past the end, and bits past the end read as 0, which is
// what the count of a number's prefix needs.
class BitReader {
 public:
  BitReader(const uint8_t* data, int64_t size)
      : data_(data), size_(size), end_(size * 8), position_(kStreamHeaderSize * 8) {}

  int64_t Remaining() const { return end_ - position_; }
  void Skip(int64_t bits) { position_ += bits; }

  // The next 57 bits or more (as many as the shift leaves), zero past the end.
  [[gnu::always_inline]] uint64_t Peek() const {
    const int64_t byte = position_ >> 3;
    uint64_t word;
    if (byte + 8 <= size_) {
      word = LoadU64(data_ + byte);
    } else {
      word = 0;
      for (int64_t i = byte; i < size_; ++i) word |= uint64_t{data_[i]} << (8 * (i - byte));
    }
    return word >> (position_ & 7);
  }

  // A variable-width number; false when its bits run out. The prefix of 1 bits is unbounded in
  // the format, so long ones are counted in steps.
  [[gnu::always_inline]] bool ReadNumber(int base, int step, uint64_t* value) {
    if (Remaining() < 2) return false;
    uint64_t bits = Peek();
    int64_t ones = std::countr_one(bits);
    if (ones > 20) return ReadLongNumber(base, step, value);
    const int width = Width(base, step, ones);
    const int64_t total = ones + 1 + width;
    if (Remaining() < total) return false;
    *value = (bits >> (ones + 1)) & ((uint64_t{1} << width) - 1);
    position_ += total;
    return true;
  }

  // The bytes of a literal run whose bits are known to exist: 7 (or the rest) from each word while
  // a whole word can be loaded and stored, then one at a time.
  void CopyBytes(uint8_t* out, int64_t count, const uint8_t* out_end) {
    const int shift = position_ & 7;
    while (count > 0 && (position_ >> 3) + 8 <= size_ && out_end - out >= 8) {
      StoreU64(out, LoadU64(data_ + (position_ >> 3)) >> shift);
      const int64_t step = count < 7 ? count : 7;
      out += step;
      count -= step;
      position_ += 8 * step;
    }
    for (; count > 0; --count) {
      *out++ = static_cast<uint8_t>(Peek());
      position_ += 8;
    }
  }

 private:
  // The value's width after a prefix of ones 1 bits, capped at 32.
  static int Width(int base, int step, int64_t ones) {
    return ones >= 32 || base + ones * step > 32 ? 32 : static_cast<int>(base + ones * step);
  }

  [[gnu::noinline]] bool ReadLongNumber(int base, int step, uint64_t* value) {
    int64_t ones = 0;
    for (;;) {
      // Bit 56 is the last one every peek holds; a stop there counts the 56 below and goes on.
      const int64_t run = std::countr_one(Peek() | uint64_t{1} << 56);
      ones += run;
      position_ += run;
      if (run < 56) break;
    }
    const int width = Width(base, step, ones);
    if (Remaining() < 1 + width) return false;
    position_ += 1;
    *value = Peek() & ((uint64_t{1} << width) - 1);
    position_ += width;
    return true;
  }

  const uint8_t* data_;
  int64_t size_;
  int64_t end_;
  int64_t position_;
};

// Copies length bytes from distance bytes back. The source never overlaps the bytes appended
// (length <= distance), so copies of up to 32 bytes can move whole 16-byte chunks where the block
// has room: the chunks are loaded before either is stored, and every byte a chunk carries beyond
// length is overwritten by the tokens that follow.
inline void CopyMatch(uint8_t* out, int64_t distance, int64_t length, const uint8_t* out_end) {
  const uint8_t* source = out - distance;
  if (length <= 32 && out_end - out >= 32) {
    uint8_t chunks[32];
    std::memcpy(chunks, source, 32);
    std::memcpy(out, chunks, 32);
  } else {
    std::memcpy(out, source, static_cast<size_t>(length));
  }
}

}  // namespace

const char* DecompressErrorName(DecompressError error) {
  switch (error) {
    case DecompressError::kNone:
      return "no error";
    case DecompressError::kNoStream:
      return "no stream";
    case DecompressError::kShortHeader:
      return "stream header cut short";
    case DecompressError::kBadMagic:
      return "wrong stream magic";
    case DecompressError::kSizeOutOfRange:
      return "decompressed size out of range";
    case DecompressError::kOutOfMemory:
      return "out of memory";
    case DecompressError::kTruncated:
      return "stream ends before its decompressed size";
    case DecompressError::kBadCopySource:
      return "copy source outside the output";
    case DecompressError::kOvershoot:
      return "token runs past the decompressed size";
    case DecompressError::kOutputSizeMismatch:
      return "output size differs from the stream's";
  }
  return "unknown error";
}

DecompressError ReadStreamSize(const uint8_t* stream, int64_t length, int64_t* size) {
  if (stream == nullptr || length <= 4) return DecompressError::kNoStream;
  if (length < kStreamHeaderSize) return DecompressError::kShortHeader;
  if (LoadU32(stream) != kStreamMagic) return DecompressError::kBadMagic;
  const int64_t declared = static_cast<int32_t>(LoadU32(stream + 4));
  if (declared < 0 || declared > kMaxDecompressedSize) return DecompressError::kSizeOutOfRange;
  *size = declared;
  return DecompressError::kNone;
}

DecompressError DecompressInto(const uint8_t* stream, int64_t length, uint8_t* output,
                               int64_t size) {
  int64_t declared = 0;
  if (DecompressError error = ReadStreamSize(stream, length, &declared);
      error != DecompressError::kNone) {
    return error;
  }
  if (declared != size) return DecompressError::kOutputSizeMismatch;

  BitReader reader(stream, length);
  uint8_t* out = output;
  uint8_t* const end = output + size;
  while (out < end) {
    const int64_t room = end - out;
    const uint64_t selector = reader.Peek();
    uint64_t count = 0;
    if ((selector & 1) == 0) {
      reader.Skip(1);
      if (!reader.ReadNumber(2, 2, &count)) return DecompressError::kTruncated;
      count += 1;
      if (count > static_cast<uint64_t>(room)) return DecompressError::kOvershoot;
      if (reader.Remaining() < static_cast<int64_t>(8 * count)) return DecompressError::kTruncated;
      reader.CopyBytes(out, static_cast<int64_t>(count), end);
    } else if ((selector & 2) != 0) {
      reader.Skip(2);
      if (reader.Remaining() < 8) return DecompressError::kTruncated;
      const auto byte = static_cast<uint8_t>(reader.Peek());
      reader.Skip(8);
      if (!reader.ReadNumber(1, 1, &count)) return DecompressError::kTruncated;
      count += 3;
      if (count > static_cast<uint64_t>(room)) return DecompressError::kOvershoot;
      std::memset(out, byte, static_cast<size_t>(count));
    } else {
      reader.Skip(2);
      uint64_t distance = 0;
      if (!reader.ReadNumber(2, 1, &count) || !reader.ReadNumber(12, 2, &distance)) {
        return DecompressError::kTruncated;
      }
      count += 4;
      distance += 4;
      if (distance > static_cast<uint64_t>(out - output) || count > distance) {
        return DecompressError::kBadCopySource;
      }
      if (count > static_cast<uint64_t>(room)) return DecompressError::kOvershoot;
      CopyMatch(out, static_cast<int64_t>(distance), static_cast<int64_t>(count), end);
    }
    out += count;
  }
  return DecompressError::kNone;
}

DecompressError Decompress(const uint8_t* stream, int64_t length, ByteBuffer* result) {
  int64_t size = 0;
  if (DecompressError error = ReadStreamSize(stream, length, &size);
      error != DecompressError::kNone) {
    return error;
  }
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size]);
  if (!block) return DecompressError::kOutOfMemory;
  if (DecompressError error = DecompressInto(stream, length, block.get(), size);
      error != DecompressError::kNone) {
    return error;
  }
  result->Data = std::move(block);
  result->Size = size;
  return DecompressError::kNone;
}

}  // namespace qelu
