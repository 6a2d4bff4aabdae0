/*
 * Checks appending against stubs from MakeTestPe. One test covers where the new section lands and
 * how the headers count it. One checks that the archive code's own walk finds the section and
 * rebuilds the stub exactly as the uninstaller. One checks that stubs unable to take the section
 * are refused with a matching message. Appended fills an archive of the requested size with 0xA5
 * and pads it up to the plan's section alignment.
 */
#include "tools/pack/installer/pe_image.h"

#include <gtest/gtest.h>

#include "archive/archive_codes.h"
#include "archive/pe_checksum.h"
#include "archive/pe_section.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/testing/test_pe.h"

namespace qelu::pack {
namespace {

std::vector<uint8_t> Appended(const std::vector<uint8_t>& stub, size_t archive_size) {
  const ArchiveSectionPlan plan = PlanArchiveSection(stub);
  const size_t raw =
      (archive_size + plan.SectionAlignment - 1) / plan.SectionAlignment * plan.SectionAlignment;
  std::vector<uint8_t> section(raw, 0xA5);
  return AppendArchiveSection(stub, plan, section);
}

TEST(PeImage, AppendedSectionIsLastAlignedAndCountedInTheImage) {
  const std::vector<uint8_t> stub = MakeTestPe();
  const std::vector<uint8_t> installer = Appended(stub, 5000);
  std::string why;
  const std::optional<PeImage> pe = ParsePeImage(installer, &why);
  ASSERT_TRUE(pe) << why;
  // The test stub's four sections plus the archive's.
  ASSERT_EQ(pe->Sections.size(), 5u);
  const PeSectionHeader& s = pe->Sections.back();
  EXPECT_EQ(s.Name, ".qelu");
  EXPECT_EQ(s.SizeOfRawData, 0x2000u);  // 5000 bytes padded to the section alignment
  EXPECT_EQ(s.VirtualSize, s.SizeOfRawData);
  EXPECT_EQ(s.VirtualAddress % pe->SectionAlignment, 0u);
  EXPECT_EQ(s.PointerToRawData % pe->FileAlignment, 0u);
  EXPECT_EQ(s.PointerToRawData, stub.size());
  EXPECT_EQ(installer.size(), stub.size() + s.SizeOfRawData);
  EXPECT_EQ(pe->SizeOfImage, s.VirtualAddress + s.SizeOfRawData);
  EXPECT_EQ(pe->SizeOfImage % pe->SectionAlignment, 0u);
  const uint32_t opt = pe->PeOffset + 24;
  // SizeOfInitializedData grows by exactly the raw size, which the uninstaller image subtracts
  // again.
  EXPECT_EQ(LoadU32(&installer[opt + 8]), LoadU32(&stub[opt + 8]) + s.SizeOfRawData);
  EXPECT_EQ(LoadU32(&installer[opt + 64]), 0u);  // no stale image checksum
}

TEST(PeImage, TheInstallersOwnWalkFindsTheSectionAndTheUninstallerIsTheStubAgain) {
  std::vector<uint8_t> stub = MakeTestPe();
  const std::vector<uint8_t> installer = Appended(stub, 100);
  MemoryByteSource source(installer.data(), static_cast<int64_t>(installer.size()));
  ArchiveSection section;
  ASSERT_EQ(LocateArchiveSection(source, &section), ArchiveCode::kOk);
  EXPECT_EQ(section.PointerToRawData, stub.size());
  String image;
  ASSERT_EQ(BuildUninstallerImage(source, section, UninstallerImageInput(), &image),
            ArchiveCode::kOk);
  // The only change: the image checksum, which the test stub has wrong and the image has right.
  const uint32_t pe = LoadU32(&stub[60]);
  StoreU32(&stub[pe + kPeChecksumField],
           PeImageChecksum(stub.data(), static_cast<int64_t>(stub.size()), pe));
  ASSERT_EQ(static_cast<size_t>(image.Length()), stub.size());
  EXPECT_EQ(std::memcmp(image.c_str(), stub.data(), stub.size()), 0);
}

TEST(PeImage, StubsThatCannotTakeTheSectionAreRefused) {
  struct Case {
    void (*Change)(TestPeOptions& o);
    const char* Message;
  };
  const Case cases[] = {
      {[](TestPeOptions& o) { o.ExtraSectionName = ".qelu"; }, "already holds an archive section"},
      {[](TestPeOptions& o) { o.Sections = 2; }, "an installer needs 4 to 99"},
      // A table that ends 40 bytes before the first section's data leaves no room.
      {[](TestPeOptions& o) { o.SizeOfHeaders = 0x80 + 24 + 224 + 4 * 40 + 40; }, "no room"},
      {[](TestPeOptions& o) {
         // 0x1040 lies past 4096, the largest PE offset the stub's walk accepts.
         o.PeOffset = 0x1040;
         o.SizeOfHeaders = 0x1400;
       },
       "first 4096 bytes"},
      {[](TestPeOptions& o) { o.FileAlignment = 0x300; }, "not a multiple of its file alignment"},
  };
  for (const Case& c : cases) {
    TestPeOptions options;
    c.Change(options);
    const std::vector<uint8_t> stub = MakeTestPe(options);
    try {
      // Success here is a test failure, and a thrown PackError must contain the case's text.
      PlanArchiveSection(stub);
      ADD_FAILURE() << "accepted a stub that should fail with: " << c.Message;
    } catch (const PackError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
  }
  // 200 bytes with no MZ header are refused at the parse.
  const std::vector<uint8_t> text(200, 'x');
  EXPECT_THROW(PlanArchiveSection(text), PackError);
}

}  // namespace
}  // namespace qelu::pack
