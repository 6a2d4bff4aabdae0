#include "tools/pack/installer/code_signing.h"

#include <vector>

#include "tools/pack/installer/file_bytes.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/system_services.h"

namespace qelu::pack {
namespace {

// Removes a temporary file when the scope ends, however it ends.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void RequireReadable(const std::filesystem::path& path, const char* what) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw PackError(std::string("cannot sign: the ") + what + " " + path.string() +
                    " is not a readable file");
  }
}

}  // namespace

void WriteSignedFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     const SigningKey& key) {
  RequireReadable(key.Certificate, "certificate");
  RequireReadable(key.Key, "key");
  std::filesystem::path unsigned_path = path;
  unsigned_path += ".unsigned.part";
  std::filesystem::path signed_path = path;
  signed_path += ".part";
  const TemporaryFile unsigned_file(unsigned_path);
  const TemporaryFile signed_file(signed_path);
  WriteFileAtomically(unsigned_file.Path(), bytes);

  const std::string program = "osslsigncode";
  const ProgramEnd end =
      RunProgram(program, {"sign", "-certs", key.Certificate.string(), "-key", key.Key.string(),
                           "-h", "sha256", "-in", unsigned_file.Path().string(), "-out",
                           signed_file.Path().string()});
  if (!end.Found) {
    throw PackError("cannot sign: " + program +
                    " is not installed (Debian: apt-get install osslsigncode)");
  }
  if (!end.Succeeded) {
    throw PackError(program + " could not sign " + path.string() + " with the certificate " +
                    key.Certificate.string() + " and the key " + key.Key.string() + " (" +
                    end.How + ")");
  }
  std::error_code error;
  std::filesystem::rename(signed_file.Path(), path, error);
  if (error) throw PackError("cannot write " + path.string());
}

}  // namespace qelu::pack
