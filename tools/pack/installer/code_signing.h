#pragma once
// Authenticode signing of the installer as it is written, through osslsigncode, so that browsers
// and virus scanners accept the published file.
#include <cstdint>
#include <filesystem>
#include <span>

namespace qelu::pack {

struct SigningKey {
  std::filesystem::path Certificate;  // PEM or DER certificate (chain)
  std::filesystem::path Key;          // its private key, unencrypted
};

// Writes bytes to path signed with key: the unsigned and the signed file are temporaries beside
// path, and only the signed one is renamed into place. Throws PackError naming the problem when a
// key file is missing or the program is missing or fails; path is then left as it was.
void WriteSignedFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     const SigningKey& key);

}  // namespace qelu::pack
