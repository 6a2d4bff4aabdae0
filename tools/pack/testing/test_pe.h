/*
 * Builds in memory a small PE32 image for tests, writing little-endian fields with StoreU16 and
 * StoreU32. The headers sit in a zeroed block of SizeOfHeaders bytes: MZ, a DOS message at 0x4E,
 * the PE offset at 60, the file header, a 224-byte optional header, then one 40-byte table entry
 * per section. Each section then appends FileAlignment bytes filled with 0x11 times its one-based
 * index. The options must keep the headers and table inside SizeOfHeaders. With the defaults, the
 * table ends at 0x218 and the sections start at 0x400, 0x600, 0x800 and 0xA00.
 */
#pragma once
// A small PE32 file for tests: headers, a section table with free room after it, and sections of
// recognisable bytes, laid out as a linker would.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/little_endian.h"

namespace qelu::pack {

struct TestPeOptions {
  int Sections = 4;
  uint32_t PeOffset = 0x80;
  uint32_t SectionAlignment = 0x1000;
  uint32_t FileAlignment = 0x200;
  uint32_t SizeOfHeaders = 0x400;
  std::string ExtraSectionName;  // a further, last section of this name
};

inline std::vector<uint8_t> MakeTestPe(const TestPeOptions& o = {}) {
  const int count = o.Sections + (o.ExtraSectionName.empty() ? 0 : 1);
  std::vector<uint8_t> file(o.SizeOfHeaders, 0);
  file[0] = 'M';
  file[1] = 'Z';
  const char message[] = "This program cannot be run in DOS mode.";
  std::memcpy(&file[0x4E], message, sizeof message);
  // e_lfanew, which the reader follows to the PE signature.
  StoreU32(&file[60], o.PeOffset);
  const uint32_t pe = o.PeOffset;
  std::memcpy(&file[pe], "PE\0\0", 4);
  StoreU16(&file[pe + 4], 0x14C);  // i386
  StoreU16(&file[pe + 6], count);
  // The table offset below relies on this 224.
  StoreU16(&file[pe + 20], 224);
  StoreU16(&file[pe + 22], 0x102);
  const uint32_t opt = pe + 24;
  StoreU16(&file[opt], 0x10B);
  StoreU32(&file[opt + 8], 0x1000 * count);  // SizeOfInitializedData
  StoreU32(&file[opt + 16], 0x1000);         // AddressOfEntryPoint
  StoreU32(&file[opt + 28], 0x400000);       // ImageBase
  StoreU32(&file[opt + 32], o.SectionAlignment);
  StoreU32(&file[opt + 36], o.FileAlignment);
  StoreU16(&file[opt + 40], 4);                                 // MajorOperatingSystemVersion
  StoreU16(&file[opt + 48], 4);                                 // MajorSubsystemVersion
  // Headers take one alignment and each section one more; five entries at 0x1000 give 0x6000.
  StoreU32(&file[opt + 56], o.SectionAlignment * (count + 1));  // SizeOfImage
  StoreU32(&file[opt + 60], o.SizeOfHeaders);
  StoreU32(&file[opt + 64], 0x1234);  // CheckSum
  StoreU16(&file[opt + 68], 2);       // GUI
  StoreU32(&file[opt + 92], 16);      // NumberOfRvaAndSizes
  const uint32_t table = opt + 224;
  for (int i = 0; i < count; ++i) {
    const uint32_t at = table + 40 * i;
    // Numbered sections come first, then ExtraSectionName if one is set.
    const std::string name = i < o.Sections ? ".sec" + std::to_string(i) : o.ExtraSectionName;
    std::memcpy(&file[at], name.data(), std::min<size_t>(name.size(), 8));
    // Raw data begins at the current end of the file, so the sections lie back to back.
    const uint32_t raw = static_cast<uint32_t>(file.size());
    StoreU32(&file[at + 8], 0x100);
    StoreU32(&file[at + 12], o.SectionAlignment * (i + 1));
    StoreU32(&file[at + 16], o.FileAlignment);
    StoreU32(&file[at + 20], raw);
    StoreU32(&file[at + 36], 0x40000040);
    // Extends the file by this section's data, for example 0x22 bytes for section 1.
    file.resize(raw + o.FileAlignment, static_cast<uint8_t>(0x11 * (i + 1)));
  }
  return file;
}

}  // namespace qelu::pack
