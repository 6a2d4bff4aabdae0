// build -> inspect -> extract -> build gives the same installer, byte for byte, and the installer's
// own readers see exactly what the manifest said.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tools/pack/installer/extract.h"
#include "tools/pack/installer/installer_builder.h"
#include "tools/pack/installer/installer_reader.h"
#include "tools/pack/manifest/manifest.h"
#include "tools/pack/testing/test_files.h"
#include "tools/pack/testing/test_pe.h"

namespace qelu::pack {
namespace {

// Reads the whole file in binary mode through stream iterators; a file that cannot be opened
// yields an empty vector, not an exception, so a comparison against it simply fails.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// A 2 x 2 picture of 24 bits.
std::string TinyBitmap() {
  // Fourteen bytes of file header, a 40-byte info header and 16 bytes of pixels: two rows of two
  // 3-byte pixels, each row padded from 6 to 8 bytes.
  std::vector<uint8_t> file(14 + 40 + 16, 0);
  // The same signature value that bitmap_file.cpp checks as kBitmapSignature.
  StoreU16(file.data(), 19778);
  StoreU32(&file[2], file.size());
  // Pixels start at 54 = 14 + 40; with 24 bits and a colour count of 0, BitsOffset gives 40 for
  // the packed bitmap, and 40 + 14 = 54 passes the offset check of PackedBitmapOfFile.
  StoreU32(&file[10], 54);
  StoreU32(&file[14], 40);
  StoreU32(&file[18], 2);
  StoreU32(&file[22], 2);
  StoreU16(&file[26], 1);
  StoreU16(&file[28], 24);
  // Non-zero pixel bytes, so a lost or shifted pixel area changes the output.
  for (size_t i = 54; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i);
  return std::string(file.begin(), file.end());
}

// A product that uses every part of the format.
std::string FullManifest(const std::string& data_options, bool compress) {
  // data_options is spliced inside the "data" object and compress sets compress_data, so each test
  // parameter changes only the data layout.
  return R"({
    "product": {"name": "Round Trip", "publisher": "Maker", "version": "2.5",
                "registry_key": "Software\\Maker\\Round Trip", "install_dir": "%ProgramsDir%\\RT",
                "master_product": "Suite", "password": "secret", "excluded_systems": ["win32s"]},
    "options": {"uninstall": true, "automatic": true, "compress_data": )" +
         std::string(compress ? "true" : "false") + R"(, "log_each_file": true,
                "check_stub_checksum": true, "uninstall_offers_restart": true},
    "background": {"title_color": "#FFFF00", "title_position": "bottom_right",
                   "bitmap": {"file": "back.bmp"}, "stretch": "tile"},
    "progress": {"position": "top_left", "step_delay": 250},
    "license": ["License text\nsecond line", {"file": "license.txt"}],
    "readme": ["Read me"],
    "batches": {"pre_install": "echo pre", "exit": "echo exit"},
    "uninstall": {"subdir": "Uninstall", "file_time": "2020-01-02 03:04:05", "batch1": "echo u1",
                  "patch": {"offset": 64, "hex": "c0ffee"},
                  "values": [{"name": "HelpLink", "data": "http://example.invalid"},
                             {"name": "NoModify", "type": "number", "data": "1"}]},
    "shortcuts": {"users": "all_users", "desktop_folder": "RT",
                  "desktop_folder_icon": {"hex": "000001000100"},
                  "list": [{"target": "%InstallDir%\\app.exe", "name": "App", "desktop": true}]},
    "deletions": [{"files": "%InstallDir%\\*.tmp /s", "condition": "date_on_or_before",
                   "value": "1/1/2020", "delete_at_restart": true}],
    "associations": [{"extension": ".rtx", "type_name": "RT.Doc", "verb": "open",
                      "command": "\"%InstallDir%\\app.exe\" \"%1\"", "default_verb": true}],
    "strings": {"languages": [{"name": "Deutsch", "texts": {"48": "&Weiter >"}},
                              {"name": "English"}]},
    "data": {)" +
         data_options + R"(},
    "reserved": {"hex": "0102030405060708090a0b0c0d0e0f1011121314"},
    "files": [
      {"source": "app.exe", "desktop_shortcut": true, "shortcut_name": "Round Trip",
       "shortcut_icon": "%InstallDir%\\app.exe", "shortcut_arguments": "/x",
       "time": "2022-06-07 08:09:10"},
      {"source": "lib/helper.dll", "name": "bin\\helper.dll", "destination": "system_com_server",
       "version": "1.2.3.4", "permanent": true, "attributes": ["archive"],
       "time": "2022-06-07"},
      {"source": "empty.txt", "destination": "install_dir_startup", "install": "never",
       "to_uninstall_dir": true, "time": "none", "install_as": "%WinDir%\\x.txt"},
      {"source": "font.ttf", "destination": "fonts", "font_name": "Round Font",
       "time": "2022-06-07 08:09:10"},
      {"source": "tree", "recursive": true, "name": "data", "exclude": ["*.bak"],
       "time": "2022-06-07"}
    ]})";
}

// The parameter is the text inside the manifest's "data" object and whether the data is
// compressed.
class RoundTripTest : public ::testing::TestWithParam<std::pair<const char*, bool>> {
 protected:
  void SetUp() override {
    std::string payload;
    // 20000 bytes whose characters shift every 1000 positions, far more than one 3000-byte volume
    // of the last layout.
    for (int i = 0; i < 20000; ++i) payload += static_cast<char>("qelu"[i % 4] + i / 1000);
    source_.Write("app.exe", payload);
    source_.Write("lib/helper.dll", "MZ helper");
    source_.Write("empty.txt", "");
    source_.Write("font.ttf", std::string(300, '\x7f'));
    source_.Write("back.bmp", TinyBitmap());
    source_.Write("tree/b.txt", "second");
    // Its first 5000 bytes, so the recursive tree also holds a file larger than one volume.
    source_.Write("tree/a/deep/x.bin", payload.substr(0, 5000));
    // Matches the "*.bak" exclusion, so it must not reach the product.
    source_.Write("tree/a/old.bak", "left out");
    // Non-ASCII UTF-8 bytes, carried through the archive's ANSI texts and back.
    source_.Write("license.txt", "Lizenz \xc3\xa4\xc3\xb6\xc3\xbc\n");
    std::ofstream(source_.Dir() / "product.json")
        << FullManifest(GetParam().first, GetParam().second);
    // Write serves only to get the path; the file is then replaced in binary mode with the test PE
    // image.
    stub_ = source_.Write("stub.exe", "");
    const std::vector<uint8_t> pe = MakeTestPe();
    std::ofstream(stub_, std::ios::binary)
        .write(reinterpret_cast<const char*>(pe.data()), static_cast<std::streamsize>(pe.size()));
  }
  // Inputs and the manifest live in source_; out_ receives the written installer and the extracted
  // tree.
  TestFiles source_;
  TestFiles out_;
  std::filesystem::path stub_;
};

TEST_P(RoundTripTest, BuildInspectExtractBuildGivesTheSameBytes) {
  const PackProduct product = ReadManifestFile(source_.Dir() / "product.json");
  const std::vector<uint8_t> stub = ReadBytes(stub_);
  const Installer first = BuildInstaller(product, stub);
  const std::filesystem::path setup = out_.Dir() / "setup.exe";
  // The settings go along with the bytes because they decide where the data is written, such as
  // volume files beside setup.exe.
  WriteInstaller(first, product.Settings, setup);

  const OpenedInstaller opened = ReadInstaller(setup);
  // Four listed files plus the two that the "tree" entry expands to, old.bak being excluded; the
  // tree's files appear under the name "data", the a\deep file before b.txt.
  ASSERT_EQ(product.Files.size(), 6u);
  EXPECT_EQ(product.Files[4].Record.FileName, "data\\a\\deep\\x.bin");
  EXPECT_EQ(product.Files[5].Record.FileName, "data\\b.txt");
  ASSERT_EQ(opened.Product.Files.size(), product.Files.size());
  for (size_t i = 0; i < product.Files.size(); ++i) {
    // The index is streamed so a failure names the file.
    EXPECT_EQ(opened.Product.Files[i].Content, product.Files[i].Content) << i;
  }
  const std::filesystem::path again = out_.Dir() / "again";
  // Extracted files plus the printed manifest must suffice to rebuild: the manifest goes through
  // dump and parse, and its sources are read from again.
  ExtractFiles(opened.Product, again);
  const Json printed = WriteManifest(opened.Product);
  const PackProduct reread = ReadManifest(Json::parse(printed.dump()), again);
  const Installer second = BuildInstaller(reread, stub);
  // Compared with == inside EXPECT_TRUE, so a mismatch does not print both whole installers.
  EXPECT_TRUE(first.Bytes == second.Bytes);
  EXPECT_EQ(first.Volumes, second.Volumes);
  // Printing the rebuilt product gives the same manifest, so a second pass changes nothing.
  EXPECT_EQ(WriteManifest(reread).dump(), printed.dump());
}

// Four layouts: default data compressed and uncompressed, data read from the installer file and
// compressed, and uncompressed data split into 3000-byte volumes with identity 77.
INSTANTIATE_TEST_SUITE_P(
    DataLayouts, RoundTripTest,
    ::testing::Values(std::make_pair("", true), std::make_pair("", false),
                      std::make_pair(R"("read_from_file": true)", true),
                      std::make_pair(R"("volume_base_name": "disk", "volume_id": 77,
                                        "volume_size": 3000)",
                                     false)));

// Runs the built tool through the shell, named by QELU_PACK; every step's exit status must be 0.
TEST(PackTool, CommandLineRoundTripAndDeterministicOutput) {
  TestFiles files;
  files.Write("hello.txt", "Hello, world.\r\n");
  files.Write("product.json", R"({"product": {"name": "Hello"},
      "files": [{"source": "hello.txt", "time": "2024-01-01 00:00:00"}]})");
  const std::vector<uint8_t> pe = MakeTestPe();
  std::ofstream(files.Dir() / "stub.exe", std::ios::binary)
      .write(reinterpret_cast<const char*>(pe.data()), static_cast<std::streamsize>(pe.size()));
  const std::string d = files.Dir().string() + "/";
  const std::string pack = std::string(QELU_PACK) + " ";
  auto run = [&](const std::string& args) { return std::system((pack + args).c_str()); };
  ASSERT_EQ(run("build " + d + "product.json -o " + d + "a.exe --stub " + d + "stub.exe"), 0);
  // Two builds of one manifest must give identical files, so nothing that varies between runs
  // enters the output.
  ASSERT_EQ(run("build " + d + "product.json -o " + d + "b.exe --stub " + d + "stub.exe"), 0);
  EXPECT_EQ(ReadBytes(d + "a.exe"), ReadBytes(d + "b.exe"));
  ASSERT_EQ(run("extract " + d + "a.exe " + d + "x"), 0);
  // inspect prints the manifest on standard output; it is written into x, where extract put the
  // files the next build must read.
  ASSERT_EQ(run("inspect " + d + "a.exe > " + d + "x/again.json"), 0);
  ASSERT_EQ(run("build " + d + "x/again.json -o " + d + "c.exe --stub " + d + "stub.exe"), 0);
  EXPECT_EQ(ReadBytes(d + "a.exe"), ReadBytes(d + "c.exe"));
  // A manifest error writes nothing.
  files.Write("bad.json", R"({"product": {"name": "Hello"}, "files": [{"source": "gone"}]})");
  // The source "gone" does not exist; standard error is discarded and only a non-zero status is
  // required.
  EXPECT_NE(run("build " + d + "bad.json -o " + d + "bad.exe --stub " + d + "stub.exe 2>/dev/null"),
            0);
  // A failed build must leave no installer behind.
  EXPECT_FALSE(std::filesystem::exists(d + "bad.exe"));
}

}  // namespace
}  // namespace qelu::pack
