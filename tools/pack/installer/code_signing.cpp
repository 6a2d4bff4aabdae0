#include "tools/pack/installer/code_signing.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/pack/installer/file_bytes.h"
#include "tools/pack/pack_error.h"

extern char** environ;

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

// Runs program with args (no shell) and waits for it; its standard output, a success line, goes
// to /dev/null, its complaints to our standard error. Returns the wait status.
int RunProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == ENOENT) {
    throw PackError("cannot sign: " + program +
                    " is not installed (Debian: apt-get install osslsigncode)");
  }
  if (error != 0) throw PackError("cannot run " + program + ": " + std::strerror(error));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw PackError("cannot wait for " + program);
  }
  return status;
}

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
  const int status =
      RunProgram(program, {"sign", "-certs", key.Certificate.string(), "-key", key.Key.string(),
                           "-h", "sha256", "-in", unsigned_file.Path().string(), "-out",
                           signed_file.Path().string()});
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    const std::string how = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                              : "signal " + std::to_string(WTERMSIG(status));
    throw PackError(program + " could not sign " + path.string() + " with the certificate " +
                    key.Certificate.string() + " and the key " + key.Key.string() + " (" + how +
                    ")");
  }
  std::error_code error;
  std::filesystem::rename(signed_file.Path(), path, error);
  if (error) throw PackError("cannot write " + path.string());
}

}  // namespace qelu::pack
