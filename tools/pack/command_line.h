#pragma once
// The commands of qelu-pack: build makes installers from a JSON manifest, inspect and extract show
// and unpack existing ones.
#include <cstdint>
#include <span>

#include "tools/pack/installer/installer_builder.h"

namespace qelu::pack {

// Makes the installer for product damaged for a corrupt-archive code (a test build's hidden
// option "--test-damage CODE" of build); throws PackError for a code it cannot make.
using DamagedInstallerMaker = Installer (*)(PackProduct product, std::span<const uint8_t> stub,
                                            int code);

// Runs the command that argv names and returns the process's exit code. Without a maker of damaged
// installers, as in the shipped tool, the hidden option is refused as a usage error.
int RunCommandLine(int argc, char** argv, DamagedInstallerMaker damaged_installer = nullptr);

}  // namespace qelu::pack
