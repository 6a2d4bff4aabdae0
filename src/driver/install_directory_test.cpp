/*
 * Tests the directory refusals and the disk-space figures. A fake drive probe records every letter
 * it is asked about, so each case checks both the refusal and which drives were consulted.
 */
#include "driver/install_directory.h"

#include <gtest/gtest.h>

#include <string>

namespace qelu {
namespace {

// Only drives C and D exist here, and only the pair C:\PROGRA~1 and C:\Program Files names one
// directory.
class Drives : public DriveProbe {
 public:
  // The letters of the drives that exist; any other letter is missing.
  std::string Present = "CD";
  // Each letter handed to IsMissing, in order. Cases such as "q:\Product" recording "Q" show that
  // the letter arrives in upper case.
  std::string Asked;
  bool IsMissing(char letter) override {
    Asked += letter;
    return Present.find(letter) == std::string::npos;
  }
  // The program-files directory under its short name.
  bool NamesSameDirectory(const String& a, const String& b) override {
    // Case is ignored, but the order of the arguments matters: the typed directory comes first,
    // the program-files directory second.
    return a.Compare("C:\\PROGRA~1", Case::kIgnore) == 0 &&
           b.Compare("C:\\Program Files", Case::kIgnore) == 0;
  }
};

TEST(RefuseDirectory, TestsInOrder) {
  struct Case {
    const char* Directory;
    bool RefuseNetwork;
    DirectoryRefusal Refusal;
    const char* DrivesAsked;
  };
  using R = DirectoryRefusal;
  // The cases follow the order of the tests. Text that is invalid is refused before any drive is
  // asked, so its DrivesAsked is empty, and a network path never asks a drive. Q is missing, so
  // "Q:\" is refused as not ready before it could count as a root. Folding resolves "." and "..",
  // so "C:\Product\.." folds to the three-character root, while "\\ab" has four characters and
  // passes.
  const Case cases[] = {
      {"", false, R::kBlank, ""},
      {"C:\\Programs\\Product", false, R::kNone, "C"},
      {"c:\\programs\\product", false, R::kNone, "C"},
      {"\\\\server\\share\\Product", false, R::kNone, ""},
      {"\\\\server\\share\\Product", true, R::kNetworkPath, ""},
      {"C:\\Pro|duct", false, R::kInvalidPath, ""},
      {"C:\\Pro;duct", false, R::kInvalidPath, ""},
      {"C:\\Pro:duct", false, R::kInvalidPath, ""},
      {"C:\\Pro/duct", false, R::kInvalidPath, ""},
      {"C:\\Pro*", false, R::kInvalidPath, ""},
      {"C:\\Pro?", false, R::kInvalidPath, ""},
      {"C:\\\"Product\"", false, R::kInvalidPath, ""},
      {"C:\\<Product>", false, R::kInvalidPath, ""},
      {"Product", false, R::kInvalidPath, ""},
      {"C:Product", false, R::kInvalidPath, ""},
      {"\\Product", false, R::kInvalidPath, ""},
      {"1:\\Product", false, R::kInvalidPath, ""},
      {"\"C:\\Product\"", false, R::kInvalidPath, ""},
      {"Q:\\Product", false, R::kDriveNotReady, "Q"},
      {"q:\\Product", false, R::kDriveNotReady, "Q"},
      {"Q:\\", false, R::kDriveNotReady, "Q"},
      {"C:\\", false, R::kDriveRoot, "C"},
      {"\\\\a", false, R::kDriveRoot, ""},
      {"\\\\ab", false, R::kNone, ""},
      {"C:\\Program Files", false, R::kProgramFiles, "C"},
      {"c:\\PROGRAM FILES\\\\", false, R::kProgramFiles, "C"},
      {"C:\\Program Files\\Product", false, R::kNone, "C"},
      // Other spellings of the same directories.
      {"C:\\\\", false, R::kDriveRoot, "C"},
      {"C:\\.", false, R::kDriveRoot, "C"},
      {"C:\\.\\", false, R::kDriveRoot, "C"},
      {"C:\\\\.\\\\.", false, R::kDriveRoot, "C"},
      {"C:\\Product\\..", false, R::kDriveRoot, "C"},
      {"C:\\..", false, R::kDriveRoot, "C"},
      {"C:\\Program Files\\.", false, R::kProgramFiles, "C"},
      {"C:\\Program Files\\\\", false, R::kProgramFiles, "C"},
      {"C:\\\\Program Files", false, R::kProgramFiles, "C"},
      {"C:\\.\\Program Files\\.\\", false, R::kProgramFiles, "C"},
      {"C:\\Program Files\\Product\\..", false, R::kProgramFiles, "C"},
      {"C:\\Program Files\\.\\Product", false, R::kNone, "C"},
      {"C:\\Program Files\\..\\Program Files\\Product", false, R::kNone, "C"},
      {"C:\\PROGRA~1", false, R::kProgramFiles, "C"},
      {"C:\\PROGRA~2", false, R::kNone, "C"},
      {"C:\\.Product", false, R::kNone, "C"},
      {"C:\\..Product", false, R::kNone, "C"},
      // The two backslashes of a network path are its start, not a repeat.
      {"\\\\ab\\", false, R::kNone, ""},
      {"\\\\ab\\.", false, R::kNone, ""},
      {"\\\\a\\.", false, R::kDriveRoot, ""},
      {"\\\\ab\\..", false, R::kDriveRoot, ""},
      {"\\\\server\\\\share\\.\\Product", true, R::kNetworkPath, ""},
  };
  // Each case gets a fresh probe, so Asked holds only that case's letters.
  for (const Case& c : cases) {
    Drives drives;
    DirectoryRules rules;
    rules.RefuseNetworkPaths = c.RefuseNetwork;
    rules.ProgramFilesDirectory = "C:\\Program Files";
    EXPECT_EQ(RefuseDirectory(c.Directory, rules, drives), c.Refusal) << c.Directory;
    EXPECT_EQ(drives.Asked, c.DrivesAsked) << c.Directory;
  }
}

TEST(NeededDiskSpace, EveryFileInWholeClusters) {
  struct Case {
    std::vector<uint32_t> Sizes;
    int64_t Cluster;
    int64_t Needed;
  };
  // Each size rounds up on its own: 4097 and 10 in 4096-byte clusters take 8192 + 4096 = 12288.
  // Four 1 GiB files and one byte in 512-byte clusters reach 2^32 + 512, beyond 32 bits. A cluster
  // of 0 or -1 counts 4097 + 10 = 4107.
  const Case cases[] = {
      {{}, 4096, 0},
      {{0}, 4096, 0},
      {{1}, 4096, 4096},
      {{4096}, 4096, 4096},
      {{4097, 10}, 4096, 12288},
      {{1u << 30, 1u << 30, 1u << 30, 1u << 30, 1}, 512, (int64_t{1} << 32) + 512},
      {{4097, 10}, -1, 4107},
      {{4097, 10}, 0, 4107},
  };
  for (const Case& c : cases) {
    Vector<uint32_t> sizes;
    // The sizes are copied from the std::vector into the Vector type that NeededDiskSpace takes.
    sizes.SetSize(static_cast<int>(c.Sizes.size()));
    for (size_t i = 0; i < c.Sizes.size(); ++i) sizes[static_cast<int>(i)] = c.Sizes[i];
    EXPECT_EQ(NeededDiskSpace(sizes, c.Cluster), c.Needed) << c.Cluster;
  }
}

TEST(AsksAboutDiskSpace, UnlessNeededIsBelowFree) {
  EXPECT_FALSE(AsksAboutDiskSpace(99, 100));
  EXPECT_TRUE(AsksAboutDiskSpace(100, 100));
  EXPECT_TRUE(AsksAboutDiskSpace(101, 100));
  // Even nothing needed asks when the free space is all bits set, while 2^40 free bytes with
  // nothing needed does not.
  EXPECT_TRUE(AsksAboutDiskSpace(0, ~uint64_t{0}));
  EXPECT_FALSE(AsksAboutDiskSpace(0, uint64_t{1} << 40));
}

}  // namespace
}  // namespace qelu
