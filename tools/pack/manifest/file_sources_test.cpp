/*
 * Tests path pattern matching on its own and source expansion through ReadManifest. A fixture
 * writes a small tree in an order unlike the sorted one, each file holding its own path, and reads
 * manifests built around given "files" entries. The checks cover the installer names and contents
 * that folders and patterns give, the JSON path that each refused entry's error starts with, and
 * byte-identical installers from the same tree written into another folder in another order.
 */
#include "tools/pack/manifest/file_sources.h"

#include <gtest/gtest.h>

#include "tools/pack/installer/installer_builder.h"
#include "tools/pack/manifest/manifest.h"
#include "tools/pack/testing/test_files.h"
#include "tools/pack/testing/test_pe.h"

namespace qelu::pack {
namespace {

TEST(PathPattern, MatchesComponentByComponent) {
  struct Case {
    const char* Pattern;
    const char* Path;
    bool Matches;
  };
  // "*.dll" fails on "bin/a.dll" because '*' stays within one component; "a.DLL" fails because
  // case counts; "a*b*c" needs the first star to backtrack past the first 'b'.
  const Case cases[] = {
      {"*.dll", "a.dll", true},         {"*.dll", "bin/a.dll", false},
      {"*.dll", "a.DLL", false},        {"?.dll", "ab.dll", false},
      {"a*b*c", "aXbYbZc", true},       {"a*b*c", "aXbYc!", false},
      {"**/*.dll", "a.dll", true},      {"**/*.dll", "x/y/a.dll", true},
      {"bin/**/a.dll", "bin/a.dll", true}, {"bin/**", "bin/x/y", true},
      {"bin/**", "lib/x", false},       {"*/a.dll", "x/y/a.dll", false},
      // As an author on Windows writes them.
      {"bin\\*.dll", "bin/a.dll", true}, {"**\\*.dll", "x/y/a.dll", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesPathPattern(c.Pattern, c.Path), c.Matches) << c.Pattern << " " << c.Path;
  }
}

// The tree is written in an order unlike the sorted one, so that a listing in the file system's
// order shows.
class FileSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"payload/readme.txt", "payload/bin/sub/c.dll", "payload/.svn/entries",
                             "payload/bin/b.dll", "payload/bin/debug/a.pdb", "payload/app.exe",
                             "payload/bin/a.dll"}) {
      // Each file's content is its own path, which the names test uses to tell the files apart.
      files_.Write(name, name);
    }
  }
  PackProduct Read(const std::string& entries) {
    // A minimal manifest with the given entries, with relative sources taken from the fixture's
    // folder.
    return ReadManifest(Json::parse(R"({"product": {"name": "P"}, "files": [)" + entries + "]}"),
                        files_.Dir());
  }
  TestFiles files_;
};

TEST_F(FileSourcesTest, FoldersAndPatternsGiveSortedNamesBelowThePrefix) {
  struct Case {
    const char* Entry;
    std::vector<std::string> Names;
  };
  const Case cases[] = {
      {R"({"source": "payload"})", {"app.exe", "readme.txt"}},
      {R"({"source": "payload/", "recursive": true, "name": "app\\"})",
       {"app\\.svn\\entries", "app\\app.exe", "app\\bin\\a.dll", "app\\bin\\b.dll",
        "app\\bin\\debug\\a.pdb", "app\\bin\\sub\\c.dll", "app\\readme.txt"}},
      {R"({"source": "payload", "recursive": true, "exclude": ["*.pdb", ".svn"]})",
       {"app.exe", "bin\\a.dll", "bin\\b.dll", "bin\\sub\\c.dll", "readme.txt"}},
      {R"({"source": "payload/**/*.dll"})", {"bin\\a.dll", "bin\\b.dll", "bin\\sub\\c.dll"}},
      {R"({"source": "payload/bin/*.dll", "name": "lib"})", {"lib\\a.dll", "lib\\b.dll"}},
      {R"({"source": "payload/**/*.dll", "exclude": ["bin/sub/**"]})",
       {"bin\\a.dll", "bin\\b.dll"}},
      {R"({"source": "payload/*/?.dll"})", {"bin\\a.dll", "bin\\b.dll"}},
      {R"({"source": "payload/bin/a.dll", "name": "lib\\a.dll"})", {"lib\\a.dll"}},
      // Backslashes separate folders as slashes do, in the source and in the excludes.
      {R"({"source": "payload\\bin\\*.dll"})", {"a.dll", "b.dll"}},
      {R"({"source": "payload\\**\\*.dll", "exclude": ["bin\\sub\\**"]})",
       {"bin\\a.dll", "bin\\b.dll"}},
      {R"({"source": "payload\\bin\\a.dll"})", {"a.dll"}},
  };
  for (const Case& c : cases) {
    const PackProduct product = Read(c.Entry);
    std::vector<std::string> names;
    for (const PackFile& file : product.Files) {
      names.push_back(file.Record.FileName.c_str());
      // Each file keeps its own content, which is its path in the tree.
      const std::string content(file.Content.begin(), file.Content.end());
      // After the last '\', or the whole name when it has none, since npos + 1 wraps to 0.
      const std::string leaf = names.back().substr(names.back().find_last_of('\\') + 1);
      // The file's content ends in the same leaf name, so each entry carries its own bytes and not
      // another file's.
      EXPECT_EQ(content.substr(content.find_last_of('/') + 1), leaf);
    }
    EXPECT_EQ(names, c.Names) << c.Entry;
  }
}

TEST_F(FileSourcesTest, AnEntryThatCannotMatchNamesItsJsonPath) {
  struct Case {
    const char* Entries;
    const char* Error;
  };
  // An exclude of "*" drops every component and so every file; a missing folder lists nothing
  // rather than failing; "recursive" and "exclude" are refused on a single file, and "install_as"
  // on a folder.
  const Case cases[] = {
      {R"({"source": "payload/app.exe"}, {"source": "payload/**/*.ocx"})",
       "$.files[1].source: matches no file"},
      {R"({"source": "payload", "exclude": ["*"]})", "$.files[0].source: matches no file"},
      {R"({"source": "missing/*.dll"})", "$.files[0].source: matches no file"},
      {R"({"source": "payload/*.exe", "recursive": true})", "$.files[0].recursive: only for a"},
      {R"({"source": "payload/app.exe", "exclude": ["x"]})", "$.files[0].exclude: only for a"},
      {R"({"source": "payload", "install_as": "x"})", "$.files[0].install_as: names one file"},
      {R"({"source": "payload", "exclude": [""]})", "$.files[0].exclude[0]: expected a pattern"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.Entries);
      ADD_FAILURE() << "accepted: " << c.Entries;
    } catch (const ManifestError& e) {
      // rfind with position 0 finds the expected text only at the start, so this checks a prefix
      // of the message.
      EXPECT_EQ(std::string(e.what()).rfind(c.Error, 0), 0u)
          << c.Entries << "\n gave: " << e.what() << "\n expected: " << c.Error;
    }
  }
}

// The same tree, written in another order into another folder, gives the same installer.
TEST_F(FileSourcesTest, TheSameTreeGivesTheSameInstaller) {
  TestFiles other;
  for (const char* name : {"payload/bin/a.dll", "payload/app.exe", "payload/bin/debug/a.pdb",
                           "payload/bin/b.dll", "payload/.svn/entries", "payload/bin/sub/c.dll",
                           "payload/readme.txt"}) {
    // The same files and contents as the fixture's tree, written in another order.
    other.Write(name, name);
  }
  // The entry fixes the files' time, so the two trees, written at different moments, give the same
  // recorded time.
  const Json manifest = Json::parse(R"({"product": {"name": "P"}, "files": [
      {"source": "payload", "recursive": true, "time": "2024-01-02 03:04:05"}]})");
  const std::vector<uint8_t> stub = MakeTestPe();
  const Installer first = BuildInstaller(ReadManifest(manifest, files_.Dir()), stub);
  const Installer second = BuildInstaller(ReadManifest(manifest, other.Dir()), stub);
  // The whole installers must match byte for byte.
  EXPECT_TRUE(first.Bytes == second.Bytes);
}

}  // namespace
}  // namespace qelu::pack
