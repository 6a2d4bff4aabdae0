#pragma once
// The smallest stream interface the text readers need: the file layer and in-memory sources both
// implement it.

namespace qelu {

class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // Reads exactly n bytes into dst; false when they are not all there.
  virtual bool Read(void* dst, int n) = 0;
};

}  // namespace qelu
