/*
 * Builds a one-file product from a manifest and uses MakeTestPe as the stub, then writes one
 * damaged installer for every code that DamageCodes lists. Each file must be refused by
 * ReadInstaller with that code's message, and by VerifyInstaller with text that starts and ends as
 * shown.
 */
#include "tools/pack/testing/test_damage.h"

#include <gtest/gtest.h>

#include "tools/pack/installer/installer_reader.h"
#include "tools/pack/installer/verify.h"
#include "tools/pack/manifest/manifest.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/testing/test_files.h"
#include "tools/pack/testing/test_pe.h"

namespace qelu::pack {
namespace {

// Each damaged installer is refused by the installer's own readers with exactly its code, and
// verify tells it in the words the installer shows.
TEST(TestDamage, EachDamageGivesItsOwnCode) {
  TestFiles files;
  // DamagedInstaller throws unless the first file has content, so the file must not be empty.
  files.Write("a.txt", std::string(500, 'a'));
  const PackProduct product = ReadManifest(
      Json::parse(R"({"product": {"name": "P"}, "files": [{"source": "a.txt"}]})"), files.Dir());
  const std::vector<uint8_t> stub = MakeTestPe();
  for (int code : DamageCodes()) {
    const Installer installer = DamagedInstaller(product, stub, code);
    // Each code gets its own file name, so no run overwrites another's file.
    const std::filesystem::path path = files.Dir() / ("damaged" + std::to_string(code) + ".exe");
    WriteInstaller(installer, product.Settings, path);
    try {
      ReadInstaller(path);
      // Reached only when ReadInstaller returned without throwing.
      ADD_FAILURE() << "code " << code << " was not noticed";
    } catch (const PackError& e) {
      EXPECT_EQ(std::string(e.what()),
                "the installation archive is corrupt: error code " + std::to_string(code));
    }
    const Verdict verdict = VerifyInstaller(path);
    EXPECT_FALSE(verdict.Ok) << code;
    // rfind from position 0 checks for a prefix.
    EXPECT_EQ(verdict.Text.rfind("This installation program is corrupt.", 0), 0u) << verdict.Text;
    EXPECT_TRUE(verdict.Text.ends_with("\n\nError code: " + std::to_string(code))) << verdict.Text;
  }
}

}  // namespace
}  // namespace qelu::pack
