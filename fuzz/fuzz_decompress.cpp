// Any byte string is given to the decoder: it must refuse it or produce exactly the declared size,
// touching no byte outside the input and the output block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "archive/codec.h"
#include "core/checksum.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qelu;
  // An own block of exactly the input's size, so that a read past its end is caught.
  std::unique_ptr<uint8_t[]> input(new uint8_t[size]);
  std::copy(data, data + size, input.get());
  const auto length = static_cast<int64_t>(size);

  int64_t declared = 0;
  const DecompressError header = ReadStreamSize(input.get(), length, &declared);
  // A few bytes may declare up to 1 GiB; large blocks only slow the search down.
  if (header != DecompressError::kNone || declared > (int64_t{1} << 20)) {
    ByteBuffer unused;
    if (header != DecompressError::kNone && Decompress(input.get(), length, &unused) != header) {
      abort();
    }
    return 0;
  }
  ByteBuffer out;
  const DecompressError error = Decompress(input.get(), length, &out);
  if (error == DecompressError::kNone) {
    if (out.Size != declared) abort();
    // Reading the whole result proves the block is as large as it claims.
    (void)ArchiveChecksum(out.Data.get(), out.Size);
  } else if (out.Data != nullptr) {
    abort();
  }
  return 0;
}
