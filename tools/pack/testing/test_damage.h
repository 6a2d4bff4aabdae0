#pragma once
// Test support, reached only through a hidden option of qelu-pack: installers damaged on purpose,
// each in the one way that makes the installer refuse its archive with a given corrupt-archive
// code, while the file stays loadable by Windows.
#include <span>
#include <vector>

#include "tools/pack/installer/installer_builder.h"

namespace qelu::pack {

// The numbers of the corrupt-archive codes that DamagedInstaller can produce, in ascending order.
std::vector<int> DamageCodes();

// The installer for product, damaged for code. Throws PackError for a code not in DamageCodes().
Installer DamagedInstaller(PackProduct product, std::span<const uint8_t> stub, int code);

}  // namespace qelu::pack
