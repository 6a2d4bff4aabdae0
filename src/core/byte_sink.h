#pragma once
// The counterpart of ByteReader for code that produces bytes: the file layer implements it, so
// writers of stored data need not know where the bytes go.

namespace qelu {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes n bytes from src; false when they could not all be written.
  virtual bool Write(const void* src, int n) = 0;
};

}  // namespace qelu
