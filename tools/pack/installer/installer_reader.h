#pragma once
// Reading an installer on the host with the installer's own readers: the section walk, the header,
// the settings and the file records, and the data part from the section, the file or the volumes.
#include <filesystem>
#include <string>

#include "archive/archive_header.h"
#include "archive/pe_section.h"
#include "tools/pack/product.h"

namespace qelu::pack {

struct OpenedInstaller {
  ArchiveSection Section;
  ArchiveHeader Header;
  // Settings as stored (no derived values) and every file with its content.
  PackProduct Product;
};

// Throws PackError with the installer's own error code for a damaged archive.
OpenedInstaller ReadInstaller(const std::filesystem::path& path);

}  // namespace qelu::pack
