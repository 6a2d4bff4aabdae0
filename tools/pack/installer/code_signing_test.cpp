// qelu-pack build signing as it writes: through osslsigncode, with a certificate made here.
#include "tools/pack/installer/code_signing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "archive/pe_checksum.h"
#include "core/little_endian.h"
#include "tools/pack/installer/file_bytes.h"
#include "tools/pack/installer/installer_reader.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/testing/test_files.h"
#include "tools/pack/testing/test_pe.h"

namespace qelu::pack {
namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CodeSigningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string d = Dir();
    // A throw-away self-signed certificate; none is kept in the sources.
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=QELU-test"
                           " -keyout " +
                           d + "key.pem -out " + d + "cert.pem 2>/dev/null")
                              .c_str()),
              0);
    files_.Write("hello.txt", "Hello, signed world.\r\n");
    files_.Write("product.json", R"({"product": {"name": "Hello"},
        "options": {"check_stub_checksum": true},
        "files": [{"source": "hello.txt", "time": "2024-01-01 00:00:00"}]})");
    const std::vector<uint8_t> pe = MakeTestPe();
    std::ofstream(files_.Dir() / "stub.exe", std::ios::binary)
        .write(reinterpret_cast<const char*>(pe.data()), static_cast<std::streamsize>(pe.size()));
  }
  std::string Dir() const { return files_.Dir().string() + "/"; }
  // Runs a shell command line; prefix goes before the tool (environment settings).
  int Pack(const std::string& args, const std::string& prefix = "") {
    const std::string d = Dir();
    return std::system((prefix + QELU_PACK + " build " + d + "product.json --stub " + d +
                        "stub.exe " + args + " 2>" + d + "stderr.txt")
                           .c_str());
  }
  std::string Stderr() const { return ReadText(files_.Dir() / "stderr.txt"); }
  TestFiles files_;
};

TEST_F(CodeSigningTest, ASignedBuildVerifiesAndReadsBackWithTheStubChecksumOn) {
  const std::string d = Dir();
  ASSERT_EQ(Pack("-o " + d + "plain.exe"), 0) << Stderr();
  ASSERT_EQ(
      Pack("-o " + d + "signed.exe --sign-cert " + d + "cert.pem --sign-key " + d + "key.pem"), 0)
      << Stderr();
  EXPECT_EQ(std::system(("osslsigncode verify -CAfile " + d + "cert.pem -in " + d +
                         "signed.exe >/dev/null 2>&1")
                            .c_str()),
            0);
  // The installer's own readers accept it, stub checksum included.
  const OpenedInstaller opened = ReadInstaller(d + "signed.exe");
  ASSERT_EQ(opened.Product.Files.size(), 1u);

  // Signing changed nothing of the built installer but the two header fields, and appended.
  const std::vector<uint8_t> plain = ReadFileBytes(d + "plain.exe");
  std::vector<uint8_t> signed_bytes = ReadFileBytes(d + "signed.exe");
  ASSERT_GT(signed_bytes.size(), plain.size());
  const uint32_t pe = LoadU32(&plain[60]);
  EXPECT_NE(LoadU64(&signed_bytes[pe + kSecurityDirectoryField]), 0u);
  EXPECT_EQ(LoadU32(&signed_bytes[pe + kPeChecksumField]),
            PeImageChecksum(signed_bytes.data(), static_cast<int64_t>(signed_bytes.size()), pe));
  StoreU32(&signed_bytes[pe + kPeChecksumField], 0);
  StoreU64(&signed_bytes[pe + kSecurityDirectoryField], 0);
  signed_bytes.resize(plain.size());
  EXPECT_TRUE(signed_bytes == plain);
  for (const char* left : {"signed.exe.part", "signed.exe.unsigned.part"}) {
    EXPECT_FALSE(std::filesystem::exists(d + left)) << left;
  }
}

TEST_F(CodeSigningTest, FailuresNameTheProblemAndLeaveNoFile) {
  const std::string d = Dir();
  files_.Write("not-a-key.pem", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
  files_.Write("empty/.keep", "");
  const struct {
    std::string Args;
    std::string Prefix;
    std::string Says;
  } cases[] = {
      {"--sign-cert " + d + "cert.pem", "", "signing needs both --sign-cert and --sign-key"},
      {"--sign-key " + d + "key.pem", "", "signing needs both --sign-cert and --sign-key"},
      {"--sign-cert " + d + "gone.pem --sign-key " + d + "key.pem", "",
       "cannot sign: the certificate " + d + "gone.pem is not a readable file"},
      {"--sign-cert " + d + "cert.pem --sign-key " + d + "gone.pem", "",
       "cannot sign: the key " + d + "gone.pem is not a readable file"},
      {"--sign-cert " + d + "cert.pem --sign-key " + d + "not-a-key.pem", "",
       "osslsigncode could not sign " + d + "out.exe with the certificate " + d +
           "cert.pem and the key " + d + "not-a-key.pem (exit code "},
      {"--sign-cert " + d + "cert.pem --sign-key " + d + "key.pem", "PATH=" + d + "empty ",
       "cannot sign: osslsigncode is not installed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pack("-o " + d + "out.exe " + c.Args, c.Prefix), 1 << 8) << c.Args;
    EXPECT_NE(Stderr().find(c.Says), std::string::npos) << Stderr();
    for (const char* left : {"out.exe", "out.exe.part", "out.exe.unsigned.part"}) {
      EXPECT_FALSE(std::filesystem::exists(d + left)) << c.Args << " " << left;
    }
  }
}

}  // namespace
}  // namespace qelu::pack
