#pragma once
// qelu-pack verify: an installer checked without running it, by the readers the stub runs on it.
#include <filesystem>
#include <string>

namespace qelu::pack {

struct Verdict {
  bool Ok = false;
  // One line for a good installer ("N files, B bytes, OK"); for a refused one the words the
  // installer would show, with its code.
  std::string Text;
};

// Reads the installer as the stub does before it installs anything: the section, every checksum,
// the settings, the whole data part (with the volume files beside it) and every file record.
// Throws PackError for what is no refusal of the stub's: a file or volume that cannot be read.
Verdict VerifyInstaller(const std::filesystem::path& path);

}  // namespace qelu::pack
