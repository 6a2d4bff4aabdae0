#pragma once
// The archive's LZ stream: a u32 magic, the i32 decompressed size U, then a bit stream of literal
// runs, repeated-byte runs and copies. Decoding never ends the process; it reports why a stream
// was refused and the caller turns that into its corrupt-archive code.
#include <cstdint>
#include <memory>

namespace qelu {

inline constexpr uint32_t kStreamMagic = 0x9EC72BA1;
inline constexpr int kStreamHeaderSize = 8;
// Sizes from 2^30 up are refused before anything is allocated.
inline constexpr int64_t kMaxDecompressedSize = (int64_t{1} << 30) - 1;

enum class DecompressError : int {
  kNone = 0,
  kNoStream = 1,            // a null buffer or one of 4 bytes or fewer
  kShortHeader = 2,         // 5 to 7 bytes: the size field is cut
  kBadMagic = 3,            // the first u32 is not kStreamMagic
  kSizeOutOfRange = 4,      // U below 0 or above kMaxDecompressedSize
  kOutOfMemory = 5,         // the output block could not be allocated
  kTruncated = 6,           // the bits ran out before the output reached U
  kBadCopySource = 7,       // a copy reads before the output's start or past its current end
  kOvershoot = 8,           // a token would carry the output past U
  kOutputSizeMismatch = 9,  // DecompressInto was given an output of another size than U
};

// A short English name of the error, for tools and test messages.
const char* DecompressErrorName(DecompressError error);

// A block of decompressed bytes, allocated once at its full size.
struct ByteBuffer {
  std::unique_ptr<uint8_t[]> Data;
  int64_t Size = 0;
};

// Checks the magic and the size field and gives U in *size. Reads only the 8 header bytes.
DecompressError ReadStreamSize(const uint8_t* stream, int64_t length, int64_t* size);

// Decodes the stream into output, which must hold exactly U bytes (from ReadStreamSize). Nothing is
// written past output + size. On failure the output's content is unspecified.
DecompressError DecompressInto(const uint8_t* stream, int64_t length, uint8_t* output,
                               int64_t size);

// Decodes the stream into a newly allocated block of U bytes; on failure *result is left as it
// was. The allocation does not throw: a failed one is kOutOfMemory, so a caller that keeps an
// out-of-memory handler installed should lift it around this call (the size comes from a file).
DecompressError Decompress(const uint8_t* stream, int64_t length, ByteBuffer* result);

}  // namespace qelu
