/*
 * Tests the mapping from record names to extraction paths and the writing that follows. One test
 * covers names kept under the target, one covers names refused. Two more check that a single
 * refused name stops every write, and that records sharing a name each get their own file. The
 * manifest's "source" for each record must point at the file that holds that record's content.
 * Each writing test extracts into a "target" folder inside its own TestFiles directory.
 */
#include "tools/pack/installer/extract.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tools/pack/installer/file_bytes.h"
#include "tools/pack/manifest/manifest.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/testing/test_files.h"

namespace qelu::pack {
namespace {

TEST(Extract, NamesBecomeFoldersUnderTheTarget) {
  // The cases show that "." components and the empty components between doubled backslashes drop
  // out, and that dots inside a component are kept.
  const std::pair<const char*, const char*> cases[] = {
      {"app.exe", "app.exe"},
      {"bin\\tool.dll", "bin/tool.dll"},
      {"a\\.\\b\\\\c.txt", "a/b/c.txt"},
      {"dots..in..name", "dots..in..name"},
  };
  for (const auto& [name, expected] : cases) {
    const auto path = RelativeExtractPath(name);
    ASSERT_TRUE(path) << name;
    EXPECT_EQ(path->string(), expected);
  }
}

TEST(Extract, NamesThatWouldLeaveTheTargetAreRefused) {
  // Besides "..", refused names include components made only of dots and spaces, a lone ".", names
  // that climb out through "a\\..", and rooted, drive or stream names.
  for (const char* name :
       {"..\\evil.exe", "a\\..\\..\\evil.exe", "a/../../evil", "..", "\\windows\\evil.exe",
        "/etc/evil", "C:\\evil.exe", "C:evil.exe", "file.txt:stream", ".", "a\\..", "...\\evil.exe",
        ".. \\evil.exe", ". .\\evil.exe"}) {
    EXPECT_FALSE(RelativeExtractPath(name)) << name;
  }
}

TEST(Extract, OneBadNameWritesNothing) {
  TestFiles files;
  PackProduct product;
  // The good name comes first, so the check must run over all records before good.txt is written.
  for (const char* name : {"good.txt", "..\\bad.txt"}) {
    product.Files.emplace_back();
    product.Files.back().Record.FileName = name;
    product.Files.back().Content = {'x'};
  }
  const std::filesystem::path target = files.Dir() / "target";
  EXPECT_THROW(ExtractFiles(product, target), PackError);
  EXPECT_FALSE(std::filesystem::exists(target / "good.txt"));
  EXPECT_FALSE(std::filesystem::exists(files.Dir() / "bad.txt"));
  // With the bad record dropped, the same target takes good.txt, which shows the refusal was the
  // only obstacle.
  product.Files.pop_back();
  ExtractFiles(product, target);
  EXPECT_TRUE(std::filesystem::exists(target / "good.txt"));
}

TEST(Extract, RecordsOfOneNameKeepTheirOwnContentForTheNextBuild) {
  TestFiles files;
  PackProduct product;
  // Two identical names, one that differs only in letter case, and one that equals the suffixed
  // form an earlier duplicate could take.
  const std::pair<const char*, const char*> records[] = {{"bin\\x.dll", "first"},
                                                         {"bin\\x.dll", "second"},
                                                         {"BIN\\X.DLL", "third"},
                                                         {"bin\\x (2).dll", "fourth"}};
  for (const auto& [name, content] : records) {
    product.Files.emplace_back();
    product.Files.back().Record.FileName = name;
    product.Files.back().Content.assign(content, content + strlen(content));
  }
  const std::filesystem::path target = files.Dir() / "target";
  ExtractFiles(product, target);
  const Json manifest = WriteManifest(product);
  for (size_t i = 0; i < product.Files.size(); ++i) {
    const Json& entry = manifest["files"][i];
    EXPECT_EQ(entry["name"], records[i].first);
    // Each manifest entry keeps the record's own name, and its "source" must name the file that
    // holds exactly that record's content.
    EXPECT_EQ(ReadFileBytes(target / entry["source"].get<std::string>()), product.Files[i].Content)
        << entry["source"];
  }
}

}  // namespace
}  // namespace qelu::pack
