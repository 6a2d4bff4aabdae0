#include "archive/pe_checksum.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/checksum.h"
#include "core/little_endian.h"

namespace qelu {
namespace {

using Bytes = std::vector<uint8_t>;

// Bytes that differ at every position, so that a field taken out at the wrong place shows.
Bytes Numbered(size_t size, uint32_t pe_offset) {
  Bytes file(size);
  for (size_t i = 0; i < size; ++i) file[i] = static_cast<uint8_t>(i * 7 + 0x91);
  StoreU16(&file[60], static_cast<uint16_t>(pe_offset));
  return file;
}

TEST(StubChecksum, IsTheArchiveChecksumWithTheSigningFieldsZeroed) {
  const struct {
    uint32_t Pe;
    size_t Length;
  } cases[] = {
      {0x80, 0x400},                               // both fields among the whole words
      {0x81, 0x400},                               // fields across word boundaries
      {0x83, 0x401},                               // ... and a trailing byte
      {0x80, 0x80 + kSecurityDirectoryField + 6},  // part of the entry among the trailing bytes
      {0x80, 0x80 + kSecurityDirectoryField + 7},
      {0x80, 0x80 + kSecurityDirectoryField + 5},  // the entry is cut: summed as it is
      {0x80, 0x80 + kPeChecksumField + 2},         // so is the checksum field
  };
  for (const auto& c : cases) {
    const Bytes file = Numbered(c.Length, c.Pe);
    Bytes zeroed = file;
    auto zero = [&](uint32_t field, uint32_t size) {
      if (c.Pe + field + size > c.Length) return;
      for (uint32_t i = 0; i < size; ++i) zeroed[c.Pe + field + i] = 0;
    };
    zero(kPeChecksumField, 4);
    zero(kSecurityDirectoryField, kSecurityDirectorySize);
    EXPECT_EQ(StubChecksum(file.data(), static_cast<int64_t>(file.size())),
              ArchiveChecksum(zeroed.data(), static_cast<int64_t>(zeroed.size())))
        << c.Pe << " " << c.Length;
  }
}

TEST(StubChecksum, SigningFieldsDoNotCountButEveryOtherByteDoes) {
  const Bytes file = Numbered(0x400, 0x80);
  const uint32_t sum = StubChecksum(file.data(), 0x400);
  Bytes signed_file = file;
  StoreU32(&signed_file[0x80 + kPeChecksumField], 0x0009F3A1);
  StoreU32(&signed_file[0x80 + kSecurityDirectoryField], 0x000CDA00);
  StoreU32(&signed_file[0x80 + kSecurityDirectoryField + 4], 0x5E0);
  EXPECT_EQ(StubChecksum(signed_file.data(), 0x400), sum);
  for (uint32_t at : {0x80 + kPeChecksumField - 1, 0x80 + kPeChecksumField + 4,
                      0x80 + kSecurityDirectoryField - 1, 0x80 + kSecurityDirectoryField + 8}) {
    Bytes changed = file;
    ++changed[at];
    EXPECT_NE(StubChecksum(changed.data(), 0x400), sum) << at;
  }
  // Short or missing bytes give the plain checksum.
  EXPECT_EQ(StubChecksum(file.data(), 61), ArchiveChecksum(file.data(), 61));
  EXPECT_EQ(StubChecksum(nullptr, 10), ArchiveChecksum(nullptr, 10));
}

TEST(PeImageChecksum, KnownValues) {
  const struct {
    Bytes File;
    uint32_t Pe;
    uint32_t Sum;
  } cases[] = {
      {{0x01, 0x02, 0x03}, 0x1000, 0x0201 + 0x0003 + 3},  // an odd last byte is a low byte
      {{0xFF, 0xFF, 0x02, 0x00}, 0x1000, 0x0002 + 4},     // the carry goes around
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0x1000, 0xFFFF + 4},
      // The checksum field counts as zero, wherever it starts.
      {Bytes(kPeChecksumField + 6, 0xFF), 0, 0xFFFF + kPeChecksumField + 6},
      {[] {
         Bytes b(kPeChecksumField + 6, 0);
         b[kPeChecksumField + 4] = 0x34;
         b[kPeChecksumField + 5] = 0x12;
         b[kPeChecksumField] = 0x77;
         return b;
       }(),
       0, 0x1234 + kPeChecksumField + 6},
      {[] {
         // At an odd offset the field shares its first and last words with its neighbours.
         Bytes b(kPeChecksumField + 8, 0);
         for (uint32_t i = 1; i <= 4; ++i) b[kPeChecksumField + i] = 0x77;
         b[kPeChecksumField] = 2;
         b[kPeChecksumField + 5] = 1;
         return b;
       }(),
       1, 0x0002 + 0x0100 + kPeChecksumField + 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PeImageChecksum(c.File.data(), static_cast<int64_t>(c.File.size()), c.Pe), c.Sum)
        << c.File.size();
  }
}

}  // namespace
}  // namespace qelu
