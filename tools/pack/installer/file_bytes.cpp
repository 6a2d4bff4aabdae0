#include "tools/pack/installer/file_bytes.h"

#include <fstream>

#include "tools/pack/manifest/manifest_path.h"
#include "tools/pack/pack_error.h"

namespace qelu::pack {

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  // Read at the size the file has, so that a product of thousands of files is allocated once
  // per file, without the slack of a growing buffer.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) throw PackError("cannot read " + Utf8Name(path));
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (in.gcount() != size || in.bad() || in.peek() != std::ifstream::traits_type::eof()) {
    throw PackError("cannot read " + Utf8Name(path));
  }
  return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::filesystem::path temporary = path;
  temporary += ".part";
  std::error_code error;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, error);
      throw PackError("cannot write " + Utf8Name(path));
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw PackError("cannot write " + Utf8Name(path));
  }
}

}  // namespace qelu::pack
