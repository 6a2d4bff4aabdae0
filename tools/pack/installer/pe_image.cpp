/*
 * Reads the headers of a PE file and appends the archive section to a copy of a stub. ParsePeImage
 * bounds-checks the DOS, PE and optional headers, the data directories and the section table into
 * a PeImage. PlanArchiveSection holds the stub to the limits the stub's own section walk accepts,
 * and works out the new section's file offset and virtual address. AppendArchiveSection parses the
 * stub again without checking the result, so it relies on a plan made by PlanArchiveSection from
 * the same stub. It pads the copy to the planned offset, appends the section, and writes the new
 * header, the section count, the sizes and a zero checksum.
 */
#include "tools/pack/installer/pe_image.h"

#include <algorithm>
#include <cstring>

#include "core/little_endian.h"
#include "tools/pack/pack_error.h"

namespace qelu::pack {
namespace {

constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
// What the stub's own walk accepts (e_lfanew is read as 16 bits, the section count is bounded).
constexpr uint32_t kMinPeOffset = 64;
// The section limits count the archive's own section.
constexpr uint32_t kMaxPeOffset = 4096;
constexpr size_t kMinSections = 4;
constexpr size_t kMaxSections = 99;
// Initialised, readable data: how the loader should map the archive.
constexpr uint32_t kArchiveCharacteristics = 0x40000040;
// The uninstaller image shifts the slot after the last header into the archive's slot, so that one
// must be free (zero) as well as the archive's own.
constexpr uint32_t kFreeSlotsNeeded = 2;

// Example: AlignUp(5000, 0x1000) is 0x2000. The alignment must be non-zero, which
// PlanArchiveSection checks before using it.
uint64_t AlignUp(uint64_t value, uint64_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// Optional-header offsets that differ between PE32 and PE32+.
struct OptionalLayout {
  uint32_t DataDirectoryCount;
  uint32_t DataDirectories;
};
OptionalLayout LayoutOf(bool pe32_plus) {
  // PE32+ drops BaseOfData and widens the image base and the stack and heap sizes, which moves
  // NumberOfRvaAndSizes from 92 to 108 and the directory array from 96 to 112.
  return pe32_plus ? OptionalLayout{108, 112} : OptionalLayout{92, 96};
}

}  // namespace

std::optional<uint32_t> PeImage::FileOffsetOf(uint32_t rva, uint32_t size) const {
  // The first section that holds the whole range wins. Bytes past SizeOfRawData, even within
  // VirtualSize, have no file offset and give nullopt. The end is summed in 64 bits.
  for (const PeSectionHeader& s : Sections) {
    if (rva >= s.VirtualAddress &&
        uint64_t{rva} + size <= uint64_t{s.VirtualAddress} + s.SizeOfRawData) {
      return s.PointerToRawData + (rva - s.VirtualAddress);
    }
  }
  return std::nullopt;
}

std::optional<PeImage> ParsePeImage(std::span<const uint8_t> file, std::string* why) {
  auto fail = [why](const char* text) {
    *why = text;
    return std::nullopt;
  };
  // The 64 bytes are needed to read e_lfanew at offset 60.
  if (file.size() < 64 || file[0] != 'M' || file[1] != 'Z') return fail("no MZ header");
  PeImage pe;
  pe.PeOffset = LoadU32(&file[60]);
  // The 24 bytes are the 4-byte signature and the 20-byte file header, whose section count sits at
  // +6 and optional header size at +20.
  if (uint64_t{pe.PeOffset} + 24 > file.size() ||
      std::memcmp(&file[pe.PeOffset], "PE\0\0", 4) != 0) {
    return fail("no PE signature");
  }
  const size_t sections = LoadU16(&file[pe.PeOffset + 6]);
  pe.SizeOfOptionalHeader = LoadU16(&file[pe.PeOffset + 20]);
  const uint32_t optional = pe.PeOffset + 24;
  // At least 2 bytes are needed to read the magic.
  if (uint64_t{optional} + pe.SizeOfOptionalHeader > file.size() || pe.SizeOfOptionalHeader < 2) {
    return fail("the optional header runs past the end of the file");
  }
  const uint16_t magic = LoadU16(&file[optional]);
  if (magic != kPe32Magic && magic != kPe32PlusMagic) return fail("unknown optional header");
  pe.Pe32Plus = magic == kPe32PlusMagic;
  const OptionalLayout layout = LayoutOf(pe.Pe32Plus);
  if (pe.SizeOfOptionalHeader < layout.DataDirectories) return fail("short optional header");
  // These four fields sit at the same offsets in PE32 and PE32+.
  pe.SectionAlignment = LoadU32(&file[optional + 32]);
  pe.FileAlignment = LoadU32(&file[optional + 36]);
  pe.SizeOfImage = LoadU32(&file[optional + 56]);
  pe.SizeOfHeaders = LoadU32(&file[optional + 60]);
  // The stated count is capped by what fits in the optional header. Example: a PE32 header of 224
  // bytes holds at most (224 - 96) / 8 = 16 directories.
  const uint32_t directories =
      std::min<uint32_t>(LoadU32(&file[optional + layout.DataDirectoryCount]),
                         (pe.SizeOfOptionalHeader - layout.DataDirectories) / 8);
  for (uint32_t i = 0; i < directories; ++i) {
    const uint32_t at = optional + layout.DataDirectories + 8 * i;
    pe.DataDirectories.emplace_back(LoadU32(&file[at]), LoadU32(&file[at + 4]));
  }
  pe.SectionTableOffset = optional + pe.SizeOfOptionalHeader;
  // The whole table is bounds-checked before any entry is read.
  if (uint64_t{pe.SectionTableOffset} + sections * kSectionHeaderSize > file.size()) {
    return fail("the section table runs past the end of the file");
  }
  for (size_t i = 0; i < sections; ++i) {
    const uint32_t at = pe.SectionTableOffset + static_cast<uint32_t>(i) * kSectionHeaderSize;
    PeSectionHeader s;
    const char* name = reinterpret_cast<const char*>(&file[at]);
    // strnlen stops at 8 so that a name filling all eight bytes needs no terminator.
    s.Name.assign(name, strnlen(name, 8));
    s.VirtualSize = LoadU32(&file[at + 8]);
    s.VirtualAddress = LoadU32(&file[at + 12]);
    s.SizeOfRawData = LoadU32(&file[at + 16]);
    s.PointerToRawData = LoadU32(&file[at + 20]);
    s.Characteristics = LoadU32(&file[at + 36]);
    pe.Sections.push_back(s);
  }
  return pe;
}

ArchiveSectionPlan PlanArchiveSection(std::span<const uint8_t> stub) {
  std::string why;
  const std::optional<PeImage> parsed = ParsePeImage(stub, &why);
  if (!parsed) throw PackError("the stub is not a PE file: " + why);
  const PeImage& pe = *parsed;
  if (pe.Pe32Plus) throw PackError("the stub is a 64-bit PE file; the installer stub is 32-bit");
  // The range checked here is the one the stub's own walk accepts.
  if (pe.PeOffset < kMinPeOffset || pe.PeOffset > kMaxPeOffset) {
    throw PackError("the stub's PE header lies outside the first 4096 bytes");
  }
  for (const PeSectionHeader& s : pe.Sections) {
    if (s.Name == ".qelu") throw PackError("the stub already holds an archive section");
  }
  // count includes the new section. Example: 4 existing sections give 5, while a stub with 2 gives
  // 3 and is refused.
  const size_t count = pe.Sections.size() + 1;
  if (count < kMinSections || count > kMaxSections) {
    throw PackError("the stub has " + std::to_string(pe.Sections.size()) +
                    " sections; an installer needs 4 to 99 with the archive's");
  }
  const uint32_t alignment = pe.SectionAlignment;
  // The zero checks also keep the later AlignUp calls from dividing by zero.
  if (alignment == 0 || pe.FileAlignment == 0 || alignment % pe.FileAlignment != 0) {
    throw PackError("the stub's section alignment is not a multiple of its file alignment");
  }
  // The new header goes into the free space after the table, which must lie inside the headers
  // (before any section's data) and be unused.
  const uint64_t table_end = pe.SectionTableOffset + uint64_t{kSectionHeaderSize} * (count - 1);
  const uint64_t needed_end = table_end + uint64_t{kSectionHeaderSize} * kFreeSlotsNeeded;
  // The free space ends at the smaller of SizeOfHeaders and the lowest raw pointer of any section
  // with data.
  uint64_t headers_end = pe.SizeOfHeaders;
  for (const PeSectionHeader& s : pe.Sections) {
    if (s.SizeOfRawData > 0) headers_end = std::min<uint64_t>(headers_end, s.PointerToRawData);
  }
  // The slots must also be zero, because the first one takes the new header and the uninstaller
  // image shifts into the second.
  if (needed_end > headers_end || std::any_of(stub.begin() + table_end, stub.begin() + needed_end,
                                              [](uint8_t b) { return b != 0; })) {
    throw PackError("the stub's headers have no room for one more section header");
  }
  uint64_t image_end = pe.SizeOfImage;
  uint64_t file_end = stub.size();
  for (const PeSectionHeader& s : pe.Sections) {
    // Both ends are maxima over the stated sizes and every section, taking the larger of
    // VirtualSize and SizeOfRawData in memory and only sections with raw data in the file.
    image_end = std::max<uint64_t>(
        image_end, uint64_t{s.VirtualAddress} + std::max(s.VirtualSize, s.SizeOfRawData));
    if (s.SizeOfRawData > 0) {
      file_end = std::max<uint64_t>(file_end, uint64_t{s.PointerToRawData} + s.SizeOfRawData);
    }
  }
  // A section whose raw data runs past the end of the stub raises file_end above stub.size().
  if (file_end > stub.size()) throw PackError("the stub is shorter than its sections");
  ArchiveSectionPlan plan;
  plan.SectionAlignment = alignment;
  plan.VirtualAddress = static_cast<uint32_t>(AlignUp(image_end, alignment));
  // When the stub already ends on a file-alignment boundary, the section starts right at its end,
  // as the test expects.
  plan.PointerToRawData = static_cast<uint32_t>(AlignUp(file_end, pe.FileAlignment));
  return plan;
}

std::vector<uint8_t> AppendArchiveSection(std::span<const uint8_t> stub,
                                          const ArchiveSectionPlan& plan,
                                          std::span<const uint8_t> section) {
  std::string why;
  const PeImage pe = *ParsePeImage(stub, &why);
  const uint64_t raw_size = section.size();
  // The raw size must be non-zero and a multiple of the section alignment, because it is also used
  // as VirtualSize.
  if (raw_size == 0 || raw_size % plan.SectionAlignment != 0) {
    throw PackError("internal: the archive section is not padded to the section alignment");
  }
  // Both ends must fit the 32-bit header fields.
  if (uint64_t{plan.PointerToRawData} + raw_size > 0xFFFFFFFFu ||
      uint64_t{plan.VirtualAddress} + raw_size > 0xFFFFFFFFu) {
    throw PackError("the archive is too large for a PE file");
  }
  std::vector<uint8_t> out(stub.begin(), stub.end());
  // PointerToRawData is at least the stub's size, so this only appends zero padding.
  out.resize(plan.PointerToRawData, 0);
  out.insert(out.end(), section.begin(), section.end());

  const uint32_t optional = pe.PeOffset + 24;
  // The new header takes the first slot after the table, which the plan found free.
  const uint32_t header =
      pe.SectionTableOffset + static_cast<uint32_t>(pe.Sections.size()) * kSectionHeaderSize;
  std::memcpy(&out[header], ".qelu\0\0\0", 8);
  StoreU32(&out[header + 8], raw_size);  // VirtualSize
  StoreU32(&out[header + 12], plan.VirtualAddress);
  StoreU32(&out[header + 16], raw_size);  // SizeOfRawData
  StoreU32(&out[header + 20], plan.PointerToRawData);
  StoreU32(&out[header + 36], kArchiveCharacteristics);
  // NumberOfSections is written back as one more than the stub's count.
  StoreU16(&out[pe.PeOffset + 6], pe.Sections.size() + 1);
  // The uninstaller image subtracts the raw size again, which gives back the stub's values.
  StoreU32(&out[optional + 8], LoadU32(&out[optional + 8]) + raw_size);  // SizeOfInitializedData
  // SizeOfImage becomes the end of the new section, which is aligned because both VirtualAddress
  // and raw_size are.
  StoreU32(&out[optional + 56], plan.VirtualAddress + raw_size);         // SizeOfImage
  // The image checksum would have to cover the archive, whose header holds a checksum over these
  // headers; 0 says that there is none, which the loader accepts for applications.
  StoreU32(&out[optional + 64], 0);
  return out;
}

}  // namespace qelu::pack
