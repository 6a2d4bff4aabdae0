/*
 * Makes a fresh, uniquely named folder under the system temp path on construction and deletes it
 * recursively on destruction. Copying is deleted so that one object alone removes the folder.
 */
#pragma once
// A private temporary folder for a test, removed with everything in it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace qelu::pack {

class TestFiles {
 public:
  TestFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qelu-pack-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the buffer must be writable.
    dir_ = mkdtemp(pattern.data());
  }
  ~TestFiles() {
    // Uses the error_code overload so that the destructor does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TestFiles(const TestFiles&) = delete;
  TestFiles& operator=(const TestFiles&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path Write(const std::string& name, const std::string& content) {
    const std::filesystem::path path = dir_ / name;
    // Lets names contain subfolders; Write returns the full path.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace qelu::pack
