#pragma once
// An installer: a copy of the stub with the archive appended as its ".qelu" section, plus the
// volume files when the data part is split.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/pack/installer/archive_image.h"
#include "tools/pack/installer/code_signing.h"
#include "tools/pack/product.h"

namespace qelu::pack {

struct Installer {
  std::vector<uint8_t> Bytes;
  // Offset of the archive section in Bytes.
  size_t SectionOffset = 0;
  std::vector<std::vector<uint8_t>> Volumes;  // volume 2, 3, ...
};

// Throws PackError (ManifestError for a setting that cannot fit this stub). The file contents are
// released as they are packed: a caller done with the product moves it in.
Installer BuildInstaller(PackProduct product, std::span<const uint8_t> stub,
                         const BuildProgress& progress = {});

// The same without checking the settings against the stub, for installers damaged on purpose.
Installer LayOutInstaller(PackProduct product, std::span<const uint8_t> stub,
                          const BuildProgress& progress = {});

// Recomputes StubChecksum over the bytes before the section, less the fields that signing
// rewrites; used again after test damage.
void SealStubChecksum(Installer& installer);

// The file name of volume number (2, 3, ...): the last component of VolumeBaseName, the number
// and ".QEL", as the installer looks for it next to itself.
std::string VolumeFileName(const String& volume_base_name, int number);

// Writes the installer to path and its volumes next to it; nothing is left half-written. With a
// signing key the installer is signed as it is written; the volumes are data and stay as they are.
void WriteInstaller(const Installer& installer, const ArchiveSettings& settings,
                    const std::filesystem::path& path, const SigningKey* signing = nullptr);

}  // namespace qelu::pack
