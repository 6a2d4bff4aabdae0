/*
 * Builds small installers from two files of 500 and 300 bytes and checks the verdicts of
 * VerifyInstaller. A good installer gives one line, a bare stub is refused in its own words, and
 * an installer split into volumes is read through every volume. When one of those volumes is
 * missing, a PackError is raised that names the file.
 */
#include "tools/pack/installer/verify.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tools/pack/installer/installer_builder.h"
#include "tools/pack/manifest/manifest.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/testing/test_files.h"
#include "tools/pack/testing/test_pe.h"

namespace qelu::pack {
namespace {

class VerifyTest : public testing::Test {
 protected:
  // The installer of a product of two files (800 bytes) at name, in volumes of volume_size bytes
  // when that is not 0.
  std::filesystem::path Build(const std::string& name, int volume_size) {
    files_.Write("a.txt", std::string(500, 'a'));
    files_.Write("b.txt", std::string(300, 'b'));
    // The object is left open so a "data" member can be appended; the closing brace is added at
    // parse time.
    std::string manifest = R"({"product": {"name": "P"}, "files": [{"source": "a.txt"}, {"source": "b.txt"}])";
    if (volume_size != 0) {
      manifest += R"(, "data": {"volume_base_name": "disk", "volume_size": )" +
                  std::to_string(volume_size) + "}";
    }
    // Sources are resolved against files_.Dir(), where a.txt and b.txt were written.
    const PackProduct product = ReadManifest(Json::parse(manifest + "}"), files_.Dir());
    const std::filesystem::path path = files_.Dir() / name;
    WriteInstaller(BuildInstaller(product, MakeTestPe()), product.Settings, path);
    return path;
  }

  TestFiles files_;
};

TEST_F(VerifyTest, AGoodInstallerIsOneLine) {
  const Verdict verdict = VerifyInstaller(Build("setup.exe", 0));
  EXPECT_TRUE(verdict.Ok);
  // Two files and 500 + 300 = 800 content bytes.
  EXPECT_EQ(verdict.Text, "2 files, 800 bytes, OK");
}

TEST_F(VerifyTest, TheStubWithoutAnArchiveGetsItsOwnWords) {
  // The plain test PE, with no archive in it.
  const std::vector<uint8_t> stub = MakeTestPe();
  const std::filesystem::path path = files_.Dir() / "stub.exe";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(stub.data()), static_cast<std::streamsize>(stub.size()));
  const Verdict verdict = VerifyInstaller(path);
  EXPECT_FALSE(verdict.Ok);
  // The expected text has no carriage returns, because TerminalLines strips them from the stub's
  // words.
  EXPECT_EQ(verdict.Text,
            "This program performs installations and uninstallations.\n"
            "There is no installation archive present.\n"
            "No Uninstallation parameters were specified.\n\n"
            "You should not delete this program or execute it directly.");
}

TEST_F(VerifyTest, VolumesAreReadToTheEndAndAMissingOneIsNamed) {
  // At 40 bytes per volume the 800 bytes cannot all stay in the installer, so a second volume file
  // is written.
  const std::filesystem::path setup = Build("setup.exe", 40);
  const std::filesystem::path second = files_.Dir() / "disk2.QEL";
  ASSERT_TRUE(std::filesystem::exists(second));
  // With all volumes present, the full 800 bytes are read.
  EXPECT_EQ(VerifyInstaller(setup).Text, "2 files, 800 bytes, OK");

  std::filesystem::remove(second);
  try {
    VerifyInstaller(setup);
    // Reached only when no exception was thrown.
    ADD_FAILURE() << "a missing volume went unnoticed";
  } catch (const PackError& e) {
    EXPECT_NE(std::string(e.what()).find("disk2.QEL"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qelu::pack
