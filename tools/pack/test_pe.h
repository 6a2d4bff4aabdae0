/*
 * Builds in memory a PE32 image for tests. A zeroed header area of size_of_headers bytes gets the
 * MZ signature, a DOS message, the offset of the PE signature at 60, a file header, a 224-byte
 * optional header and one 40-byte table entry per section. Each section then gets file_alignment
 * bytes appended, filled with 0x11 times its one-based index. With the defaults, the optional
 * header starts at 0x98 and the table spans 0x178 to 0x218, leaving free room below 0x400. The
 * four sections' raw data then lies at 0x400, 0x600, 0x800 and 0xA00.
 */
#pragma once
// A small PE32 file for tests: headers, a section table with free room after it, and sections of
// recognisable bytes, laid out as a linker would.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "le_bytes.h"

namespace qelu::pack {

struct TestPeOptions {
  int sections = 4;
  uint32_t pe_offset = 0x80;
  uint32_t section_alignment = 0x1000;
  uint32_t file_alignment = 0x200;
  uint32_t size_of_headers = 0x400;
  std::string extra_section_name;  // a further, last section of this name
};

inline std::vector<uint8_t> MakeTestPe(const TestPeOptions& o = {}) {
  // The named extra section adds one entry after the numbered ones.
  const int count = o.sections + (o.extra_section_name.empty() ? 0 : 1);
  std::vector<uint8_t> file(o.size_of_headers, 0);
  file[0] = 'M';
  file[1] = 'Z';
  const char message[] = "This program cannot be run in DOS mode.";
  std::memcpy(&file[0x4E], message, sizeof message);
  PutLe(file, 60, o.pe_offset, 4);
  const uint32_t pe = o.pe_offset;
  std::memcpy(&file[pe], "PE\0\0", 4);
  PutLe(file, pe + 4, 0x14C, 2);  // i386
  PutLe(file, pe + 6, count, 2);
  // The 224 here must match the table offset of opt + 224 used below.
  PutLe(file, pe + 20, 224, 2);
  PutLe(file, pe + 22, 0x102, 2);
  const uint32_t opt = pe + 24;
  PutLe(file, opt, 0x10B, 2);
  PutLe(file, opt + 8, 0x1000 * count, 4);  // SizeOfInitializedData
  PutLe(file, opt + 16, 0x1000, 4);         // AddressOfEntryPoint
  PutLe(file, opt + 28, 0x400000, 4);       // ImageBase
  PutLe(file, opt + 32, o.section_alignment, 4);
  PutLe(file, opt + 36, o.file_alignment, 4);
  PutLe(file, opt + 40, 4, 2);                                  // MajorOperatingSystemVersion
  PutLe(file, opt + 48, 4, 2);                                  // MajorSubsystemVersion
  // One alignment for the headers plus one per section; four sections at 0x1000 give 0x5000.
  PutLe(file, opt + 56, o.section_alignment * (count + 1), 4);  // SizeOfImage
  PutLe(file, opt + 60, o.size_of_headers, 4);
  PutLe(file, opt + 64, 0x1234, 4);  // CheckSum
  PutLe(file, opt + 68, 2, 2);       // GUI
  PutLe(file, opt + 92, 16, 4);      // NumberOfRvaAndSizes
  const uint32_t table = opt + 224;
  for (int i = 0; i < count; ++i) {
    const uint32_t at = table + 40 * i;
    // Names longer than eight bytes are cut; shorter ones keep the zeros of the buffer as padding.
    const std::string name = i < o.sections ? ".sec" + std::to_string(i) : o.extra_section_name;
    std::memcpy(&file[at], name.data(), std::min<size_t>(name.size(), 8));
    // Each section's data starts at the current end of the file, so the first lands at
    // size_of_headers.
    const uint32_t raw = static_cast<uint32_t>(file.size());
    PutLe(file, at + 8, 0x100, 4);
    PutLe(file, at + 12, o.section_alignment * (i + 1), 4);
    PutLe(file, at + 16, o.file_alignment, 4);
    PutLe(file, at + 20, raw, 4);
    PutLe(file, at + 36, 0x40000040, 4);
    // Appends this section's fill; section 0 is all 0x11 and section 1 all 0x22.
    file.resize(raw + o.file_alignment, static_cast<uint8_t>(0x11 * (i + 1)));
  }
  return file;
}

}  // namespace qelu::pack
