/*
 * Tests for LocateArchiveSection and BuildUninstallerImage on PE files built in memory. MakePe
 * writes the headers at kPe, puts the section table after a 0xE0-byte optional header and fills
 * each section's raw data with its own index. Locate and Build read through a MemoryByteSource,
 * and Build runs the location first so that the builder gets the section that was found. Sign
 * imitates a signed installer. FailingSource makes reads fail past a chosen offset, so the
 * read-error codes can be reached.
 */
#include "archive/pe_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "archive/archive_codes.h"
#include "archive/pe_checksum.h"
#include "core/little_endian.h"

namespace qelu {
namespace {

using Bytes = std::vector<uint8_t>;

// MakePe stores RawSize as both the virtual size and SizeOfRawData.
struct Section {
  const char* Name;
  uint32_t RawSize;
  uint32_t RawPointer;
};

constexpr uint32_t kPe = 0x80;
constexpr uint32_t kOptionalSize = 0xE0;
// 0x80 + 24 + 0xE0 = 0x178, the same start LocateArchiveSection derives from SizeOfOptionalHeader.
constexpr uint32_t kTable = kPe + 24 + kOptionalSize;
// The builder subtracts the archive's SizeOfRawData from both values, e.g. 0x9000 - 0x400 = 0x8C00
// for FourSections.
constexpr uint32_t kImageSize = 0x9000;
constexpr uint32_t kInitializedData = 0x5000;

// A file with PE headers and the given sections, whose raw data holds the section's index in every
// byte; file_size 0 means just past the last section's data.
Bytes MakePe(const std::vector<Section>& sections, size_t file_size = 0) {
  // Room for one zeroed header past the last one: RemoveSectionHeader shifts that spare slot into
  // the freed last slot. For FourSections the end is max(0x178 + 200, 0xA00 + 0x400) = 0xE00.
  size_t end = kTable + 40 * (sections.size() + 1);
  for (const Section& s : sections) end = std::max<size_t>(end, s.RawPointer + s.RawSize);
  Bytes file(file_size ? file_size : end, 0);
  StoreU16(&file[60], kPe);
  std::memcpy(&file[kPe], "PE\0\0", 4);
  StoreU16(&file[kPe + 6], static_cast<uint16_t>(sections.size()));
  StoreU16(&file[kPe + 20], kOptionalSize);
  StoreU32(&file[kPe + 32], kInitializedData);
  StoreU32(&file[kPe + 80], kImageSize);
  for (size_t i = 0; i < sections.size(); ++i) {
    uint8_t* h = &file[kTable + 40 * i];
    std::memcpy(h, sections[i].Name, std::min<size_t>(8, std::strlen(sections[i].Name)));
    StoreU32(h + 8, sections[i].RawSize);
    // Virtual addresses 0x1000, 0x2000, …, so the archive at index 3 gets 0x4000.
    StoreU32(h + 12, 0x1000 * static_cast<uint32_t>(i + 1));
    StoreU32(h + 16, sections[i].RawSize);
    StoreU32(h + 20, sections[i].RawPointer);
    // A file_size smaller than the sections cuts their data at the end of the file.
    for (uint32_t b = 0; b < sections[i].RawSize && sections[i].RawPointer + b < file.size(); ++b) {
      file[sections[i].RawPointer + b] = static_cast<uint8_t>(0xA0 + i);
    }
  }
  return file;
}

// Four sections is the least LocateArchiveSection accepts. The raw data runs back to back from
// 0x400, and the archive's 0x400 bytes at 0xA00 end the file at 0xE00.
std::vector<Section> FourSections(const char* last = ".qelu") {
  return {{".text", 0x200, 0x400},
          {".data", 0x200, 0x600},
          {".rsrc", 0x200, 0x800},
          {last, 0x400, 0xA00}};
}

ArchiveCode Locate(const Bytes& file, ArchiveSection* section) {
  MemoryByteSource source(file.data(), static_cast<int64_t>(file.size()));
  return LocateArchiveSection(source, section);
}

TEST(LocateArchiveSection, FindsTheSectionAndItsFields) {
  Bytes file = MakePe(FourSections());
  ArchiveSection s;
  ASSERT_EQ(Locate(file, &s), ArchiveCode::kOk);
  EXPECT_EQ(s.InstallerFileSize, static_cast<int64_t>(file.size()));
  EXPECT_EQ(s.PeOffset, kPe);
  EXPECT_EQ(s.NumberOfSections, 4);
  EXPECT_EQ(s.SectionIndex, 3);
  EXPECT_EQ(s.SectionHeaderOffset, kTable + 3 * 40);
  EXPECT_EQ(s.VirtualAddress, 0x4000u);
  EXPECT_EQ(s.SizeOfRawData, 0x400u);
  EXPECT_EQ(s.PointerToRawData, 0xA00u);
}

TEST(LocateArchiveSection, ComparesTheNameAsText) {
  struct Case {
    const char* Name;
    bool Found;
  };
  // The name is compared over six bytes including the NUL. ".qel" fails on its NUL against 'u',
  // and ".qelux" fails on 'x' against the terminator.
  const Case cases[] = {{".qelu", true},   {".QELU", false}, {".qel", false},
                        {".qelux", false}, {"qelu", false},  {".Qelu", false}};
  for (const Case& c : cases) {
    ArchiveSection s;
    EXPECT_EQ(Locate(MakePe(FourSections(c.Name)), &s),
              c.Found ? ArchiveCode::kOk : ArchiveCode::kNoArchiveSection)
        << c.Name;
  }
  // Only the bytes up to the terminator count.
  Bytes file = MakePe(FourSections());
  // Bytes after the NUL lie outside the six compared bytes.
  std::memcpy(&file[kTable + 3 * 40], ".qelu\0xy", 8);
  ArchiveSection s;
  EXPECT_EQ(Locate(file, &s), ArchiveCode::kOk);
}

TEST(LocateArchiveSection, RangeOfThePeOffset) {
  const struct {
    uint32_t Pe;
    ArchiveCode Code;
  } cases[] = {{63, ArchiveCode::kCorruptPeOffset},    {64, ArchiveCode::kNoArchiveSection},
               {4096, ArchiveCode::kNoArchiveSection}, {4097, ArchiveCode::kCorruptPeOffset},
               {0, ArchiveCode::kCorruptPeOffset},     {0xFFFF, ArchiveCode::kCorruptPeOffset}};
  for (const auto& c : cases) {
    Bytes file(8192, 0);
    StoreU16(&file[60], static_cast<uint16_t>(c.Pe));
    // With a zero optional header size the table lands at pe + 24, inside the 8192 bytes. Its
    // names are all zero, so a valid offset ends in kNoArchiveSection.
    if (c.Pe + 8 < file.size()) StoreU16(&file[c.Pe + 6], 4);
    ArchiveSection s;
    EXPECT_EQ(Locate(file, &s), c.Code) << c.Pe;
  }
  ArchiveSection s;
  // The two bytes at 60 need a 62-byte file.
  EXPECT_EQ(Locate(Bytes(61, 0), &s), ArchiveCode::kCorruptPeOffset);
}

TEST(LocateArchiveSection, RangeOfTheSectionCount) {
  const struct {
    uint16_t Count;
    ArchiveCode Code;
  } cases[] = {{3, ArchiveCode::kCorruptSectionCount},
               {4, ArchiveCode::kNoArchiveSection},
               {99, ArchiveCode::kNoArchiveSection},
               {100, ArchiveCode::kCorruptSectionCount},
               {0, ArchiveCode::kCorruptSectionCount}};
  for (const auto& c : cases) {
    // With no sections the file is 8192 bytes, so even 99 headers (ending at 0x178 + 3960) fit and
    // only the count decides.
    Bytes file = MakePe({}, 8192);
    StoreU16(&file[kPe + 6], c.Count);
    ArchiveSection s;
    EXPECT_EQ(Locate(file, &s), c.Code) << c.Count;
  }
  // The count itself lies past the end of the file.
  Bytes file(kPe + 7, 0);
  StoreU16(&file[60], kPe);
  ArchiveSection s;
  EXPECT_EQ(Locate(file, &s), ArchiveCode::kCorruptSectionCount);
}

TEST(LocateArchiveSection, ASectionTableBeyondTheFileIsRefused) {
  Bytes file = MakePe(FourSections());
  StoreU16(&file[kPe + 20], 0xFFFF);  // SizeOfOptionalHeader moves the table past the end
  ArchiveSection s;
  EXPECT_EQ(Locate(file, &s), ArchiveCode::kCorruptSectionCount);
  Bytes short_table = MakePe(FourSections());
  // The table needs kTable + 160 bytes; cutting it at kTable + 140 fails the size test before any
  // name is read.
  short_table.resize(kTable + 40 * 3 + 20);  // the last header is cut
  EXPECT_EQ(Locate(short_table, &s), ArchiveCode::kCorruptSectionCount);
}

TEST(LocateArchiveSection, PointerToRawDataMustBeAFilePosition) {
  Bytes file = MakePe(FourSections());
  ArchiveSection s;
  // Offset 20 in a section header is PointerToRawData, here of the archive's header in slot 3.
  StoreU32(&file[kTable + 3 * 40 + 20], 0);
  EXPECT_EQ(Locate(file, &s), ArchiveCode::kCorruptSectionPointer);
  StoreU32(&file[kTable + 3 * 40 + 20], 0x80000000u);
  EXPECT_EQ(Locate(file, &s), ArchiveCode::kCorruptSectionSeek);
  StoreU32(&file[kTable + 3 * 40 + 20], 0x7FFFFFFFu);
  // Only the signed 32-bit limit is tested: a pointer far past the end of the file is still
  // accepted.
  EXPECT_EQ(Locate(file, &s), ArchiveCode::kOk);
}

// Reads fail from a given offset on, as a file that shrank would.
class FailingSource : public ByteSource {
 public:
  // claimed_size is what Size() reports and may differ from the bytes held, so a read can fail
  // inside the size the builder was given.
  FailingSource(const Bytes& bytes, int64_t fail_from, int64_t claimed_size)
      : memory_(bytes.data(), static_cast<int64_t>(bytes.size())),
        fail_from_(fail_from),
        size_(claimed_size) {}
  int64_t Size() override { return size_; }
  // A read succeeds only if its whole range ends at or before fail_from_.
  bool ReadAt(int64_t offset, void* dst, int64_t n) override {
    return offset + n <= fail_from_ && memory_.ReadAt(offset, dst, n);
  }

 private:
  MemoryByteSource memory_;
  int64_t fail_from_;
  int64_t size_;
};

ArchiveCode Build(const Bytes& file, const UninstallerImageInput& input, String* image) {
  MemoryByteSource source(file.data(), static_cast<int64_t>(file.size()));
  ArchiveSection s;
  // A non-fatal check: the build still runs if location fails.
  EXPECT_EQ(LocateArchiveSection(source, &s), ArchiveCode::kOk);
  return BuildUninstallerImage(source, s, input, image);
}

Bytes ImageBytes(const String& image) {
  // Copies Length() bytes, so NULs inside the image are kept.
  return Bytes(image.c_str(), image.c_str() + image.Length());
}

TEST(BuildUninstallerImage, LastSectionLeavesTheStubWithAdjustedHeaders) {
  Bytes file = MakePe(FourSections());
  String image;
  ASSERT_EQ(Build(file, {}, &image), ArchiveCode::kOk);
  // The image is the stub up to PointerToRawData 0xA00; the tail from 0xE00 to the end of the file
  // is empty.
  Bytes expected(file.begin(), file.begin() + 0xA00);
  StoreU16(&expected[kPe + 6], 3);
  StoreU32(&expected[kPe + 32], kInitializedData - 0x400);
  StoreU32(&expected[kPe + 80], kImageSize - 0x400);
  // The archive's header slot receives the zeroed spare slot from MakePe.
  std::fill(expected.begin() + kTable + 3 * 40, expected.begin() + kTable + 4 * 40, 0);
  // The field is still zero here, and PeImageChecksum counts it as zero anyway.
  StoreU32(&expected[kPe + kPeChecksumField],
           PeImageChecksum(expected.data(), static_cast<int64_t>(expected.size()), kPe));
  EXPECT_EQ(ImageBytes(image), expected);
}

// The installer as signing leaves it: certificate table appended at the end (after padding to 8
// bytes, here none), the security directory entry pointing at it, the image checksum set.
void Sign(Bytes& file, size_t table_size = 0x5E0) {
  // The table starts at the current end of the file, so whatever is inserted before the call lies
  // between the sections and the table.
  StoreU32(&file[kPe + kSecurityDirectoryField], static_cast<uint32_t>(file.size()));
  StoreU32(&file[kPe + kSecurityDirectoryField + 4], static_cast<uint32_t>(table_size));
  file.insert(file.end(), table_size, 0xCE);
  // A nonzero stale value, so the tests show that the image gets a freshly computed checksum.
  StoreU32(&file[kPe + kPeChecksumField], 0x12345);
}

TEST(BuildUninstallerImage, ASignedInstallerGivesAnUnsignedImageWithItsChecksum) {
  const struct {
    const char* Name;
    std::vector<Section> Sections;
    size_t Before;  // bytes between the last section and the table
    size_t After;   // bytes after the table
    size_t ImageSize;
  } cases[] = {
      {"archive last", FourSections(), 0, 0, 0xA00},
      {"archive first",
       {{".text", 0x200, 0x400},
        {".qelu", 0x400, 0x600},
        {".data", 0x200, 0xA00},
        {".rsrc", 0x200, 0xC00}},
       0,
       0,
       0xA00},
      {"bytes around the table", FourSections(), 8, 3, 0xA00 + 8 + 3},
  };
  for (const auto& c : cases) {
    Bytes file = MakePe(c.Sections);
    file.insert(file.end(), c.Before, 0x5A);
    Sign(file);
    file.insert(file.end(), c.After, 0x5B);
    String image;
    ASSERT_EQ(Build(file, {}, &image), ArchiveCode::kOk) << c.Name;
    const Bytes got = ImageBytes(image);
    ASSERT_EQ(got.size(), c.ImageSize) << c.Name;
    EXPECT_EQ(std::count(got.begin(), got.end(), 0xCE), 0) << c.Name;
    EXPECT_EQ(std::count(got.begin(), got.end(), 0x5A), static_cast<long>(c.Before)) << c.Name;
    EXPECT_EQ(std::count(got.begin(), got.end(), 0x5B), static_cast<long>(c.After)) << c.Name;
    // Both the table's offset and its size must be zeroed.
    EXPECT_EQ(LoadU64(&got[kPe + kSecurityDirectoryField]), 0u) << c.Name;
    // The stored checksum equals one computed over the image itself, which holds because the field
    // is counted as zero.
    EXPECT_EQ(LoadU32(&got[kPe + kPeChecksumField]),
              PeImageChecksum(got.data(), static_cast<int64_t>(got.size()), kPe))
        << c.Name;
  }
}

TEST(BuildUninstallerImage, ASecurityEntryOutsideTheTrailingBytesRemovesNothing) {
  const struct {
    uint32_t Offset;
    uint32_t Size;
  } entries[] = {{0x400, 0x10},   // inside the stub
                 {0xA00, 0x10},   // inside the archive section
                 {0x1000, 0x10},  // past the end of the file
                 {0xFF8, 0x10},   // running past it
                 {0xE00, 0}};     // empty
  for (const auto& e : entries) {
    Bytes file = MakePe(FourSections());
    file.insert(file.end(), 0x200, 0x5A);  // from 0xE00 to 0x1000
    StoreU32(&file[kPe + kSecurityDirectoryField], e.Offset);
    StoreU32(&file[kPe + kSecurityDirectoryField + 4], e.Size);
    String image;
    ASSERT_EQ(Build(file, {}, &image), ArchiveCode::kOk) << e.Offset;
    const Bytes got = ImageBytes(image);
    EXPECT_EQ(got.size(), 0xC00u) << e.Offset;
    EXPECT_EQ(LoadU64(&got[kPe + kSecurityDirectoryField]), 0u) << e.Offset;
  }
}

TEST(BuildUninstallerImage, LaterSectionsMoveUpAndTrailingBytesAreKept) {
  // With the archive at index 1, the three headers after it move up one slot. Only raw pointers at
  // or past 0xA00 (the end of its data) drop by 0x400. The image is 0x600 + (0xE01 - 0xA00) =
  // 0xA01 bytes.
  std::vector<Section> sections = {{".text", 0x200, 0x400},
                                   {".qelu", 0x400, 0x600},
                                   {".data", 0x200, 0xA00},
                                   {".rsrc", 0x200, 0xC00},
                                   {".bss", 0x0, 0x0}};
  Bytes file = MakePe(sections);
  file.push_back(0x5A);  // trailing data after the last section
  String image;
  ASSERT_EQ(Build(file, {}, &image), ArchiveCode::kOk);
  Bytes got = ImageBytes(image);
  ASSERT_EQ(got.size(), file.size() - 0x400);
  EXPECT_EQ(LoadU16(&got[kPe + 6]), 4);
  EXPECT_EQ(std::memcmp(&got[kTable + 40], ".data", 5), 0);
  EXPECT_EQ(LoadU32(&got[kTable + 40 + 20]), 0x600u);
  EXPECT_EQ(std::memcmp(&got[kTable + 80], ".rsrc", 5), 0);
  EXPECT_EQ(LoadU32(&got[kTable + 80 + 20]), 0x800u);
  // A section without raw data keeps its zero pointer.
  EXPECT_EQ(std::memcmp(&got[kTable + 120], ".bss", 4), 0);
  EXPECT_EQ(LoadU32(&got[kTable + 120 + 20]), 0u);
  // The slot of the last header receives what followed the table.
  EXPECT_EQ(LoadU32(&got[kTable + 160]), 0u);
  // .data and .rsrc data now start 0x400 earlier, at 0x600 and 0x800.
  EXPECT_EQ(got[0x600], 0xA2);
  EXPECT_EQ(got[0x800], 0xA3);
  EXPECT_EQ(got.back(), 0x5A);
}

TEST(BuildUninstallerImage, PatchIsAppliedOnlyWhenItFits) {
  Bytes file = MakePe(FourSections());
  String patch("XYZ");
  String image;
  // 0x9FD + 3 = 0xA00 still fits the 0xA00-byte image; at 0x9FE the patch would end one byte past
  // it and is skipped.
  ASSERT_EQ(Build(file, {false, 0, 0x9FD, &patch}, &image), ArchiveCode::kOk);
  EXPECT_EQ(std::memcmp(image.c_str() + 0x9FD, "XYZ", 3), 0);
  ASSERT_EQ(Build(file, {false, 0, 0x9FE, &patch}, &image), ArchiveCode::kOk);
  EXPECT_EQ(static_cast<uint8_t>(image.c_str()[0x9FE]), 0xA2);
  EXPECT_EQ(image.Length(), 0xA00);
}

TEST(BuildUninstallerImage, StubChecksumIsTestedOnlyWhenAsked) {
  Bytes file = MakePe(FourSections());
  // The stub is the first 0xA00 bytes, up to the archive's raw data.
  const uint32_t sum = StubChecksum(file.data(), 0xA00);
  String image;
  EXPECT_EQ(Build(file, {true, sum, 0, nullptr}, &image), ArchiveCode::kOk);
  EXPECT_EQ(Build(file, {true, sum + 1, 0, nullptr}, &image), ArchiveCode::kCorruptStubChecksum);
  EXPECT_EQ(Build(file, {false, sum + 1, 0, nullptr}, &image), ArchiveCode::kOk);
}

TEST(BuildUninstallerImage, SigningKeepsTheStubChecksum) {
  Bytes file = MakePe(FourSections());
  const uint32_t sum = StubChecksum(file.data(), 0xA00);
  // Signing changes only the checksum field and the security entry, which StubChecksum counts as
  // zero, and appends the table past the stub.
  Sign(file);
  String image;
  EXPECT_EQ(Build(file, {true, sum, 0, nullptr}, &image), ArchiveCode::kOk);
  // Any other header byte still counts.
  ++file[kPe + kPeChecksumField + 4];
  EXPECT_EQ(Build(file, {true, sum, 0, nullptr}, &image), ArchiveCode::kCorruptStubChecksum);
}

TEST(BuildUninstallerImage, ReadFailures) {
  std::vector<Section> sections = FourSections();
  Bytes file = MakePe(sections);
  ArchiveSection s;
  {
    MemoryByteSource source(file.data(), static_cast<int64_t>(file.size()));
    ASSERT_EQ(LocateArchiveSection(source, &s), ArchiveCode::kOk);
  }
  String image;
  // The file is shorter than the section's offset.
  FailingSource short_file(file, 0x900, 0x900);
  EXPECT_EQ(BuildUninstallerImage(short_file, s, {}, &image), ArchiveCode::kCorruptStubRead);
  // The bytes after the section cannot be read.
  FailingSource lost_tail(file, static_cast<int64_t>(file.size()), file.size() + 16);
  // The tail runs from 0xE00 to the claimed 0xE10, and those 16 bytes cannot be read.
  s.InstallerFileSize = lost_tail.Size();
  EXPECT_EQ(BuildUninstallerImage(lost_tail, s, {}, &image), ArchiveCode::kCorruptTrailingRead);
}

TEST(BuildUninstallerImage, ImagesTooLargeForAStringAreRefused) {
  Bytes file = MakePe(FourSections());
  ArchiveSection s;
  MemoryByteSource source(file.data(), static_cast<int64_t>(file.size()));
  ASSERT_EQ(LocateArchiveSection(source, &s), ArchiveCode::kOk);
  String image;
  // Either Resize refuses this length or the read past the 0xE00-byte file fails; both give
  // kCorruptStubRead.
  s.PointerToRawData = 0x40000000;
  EXPECT_EQ(BuildUninstallerImage(source, s, {}, &image), ArchiveCode::kCorruptStubRead);
  s.PointerToRawData = 0xA00;
  s.SizeOfRawData = 0;
  // The single tail piece would make the image 0xA00 + (2^31 - 0xA00) = 2^31 bytes, and its resize
  // or read failing gives kCorruptTrailingRead.
  s.InstallerFileSize = int64_t{1} << 31;
  EXPECT_EQ(BuildUninstallerImage(source, s, {}, &image), ArchiveCode::kCorruptTrailingRead);
}

}  // namespace
}  // namespace qelu
