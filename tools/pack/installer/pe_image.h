#pragma once
// The host's view of a PE file: enough of its headers to find resources (for version texts) and to
// append the archive section to a copy of the stub so that the Windows loader maps it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qelu::pack {

struct PeSectionHeader {
  std::string Name;  // up to 8 bytes, without the padding NULs
  uint32_t VirtualSize = 0;
  uint32_t VirtualAddress = 0;
  uint32_t SizeOfRawData = 0;
  uint32_t PointerToRawData = 0;
  uint32_t Characteristics = 0;
};

struct PeImage {
  uint32_t PeOffset = 0;  // e_lfanew
  uint16_t SizeOfOptionalHeader = 0;
  bool Pe32Plus = false;
  uint32_t SectionAlignment = 0;
  uint32_t FileAlignment = 0;
  uint32_t SizeOfImage = 0;
  uint32_t SizeOfHeaders = 0;
  uint32_t SectionTableOffset = 0;
  std::vector<PeSectionHeader> Sections;
  // RVA and size of each data directory.
  std::vector<std::pair<uint32_t, uint32_t>> DataDirectories;

  // The file offset of size bytes at rva when a section holds them in the file.
  std::optional<uint32_t> FileOffsetOf(uint32_t rva, uint32_t size) const;
};

// Parses the headers of a PE file; nullopt with *why set when the bytes are not one.
std::optional<PeImage> ParsePeImage(std::span<const uint8_t> file, std::string* why);

// Where the archive section lands in the installer.
struct ArchiveSectionPlan {
  uint32_t PointerToRawData = 0;
  uint32_t VirtualAddress = 0;
  uint32_t SectionAlignment = 0;
};

// Checks that the stub can take one more section and says where it goes. Throws PackError.
ArchiveSectionPlan PlanArchiveSection(std::span<const uint8_t> stub);

// A copy of the stub with the section ".qelu" holding section (its size a multiple of the plan's
// section alignment) appended as planned, with the headers the loader checks brought up to date.
std::vector<uint8_t> AppendArchiveSection(std::span<const uint8_t> stub,
                                          const ArchiveSectionPlan& plan,
                                          std::span<const uint8_t> section);

}  // namespace qelu::pack
