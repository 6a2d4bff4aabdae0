#include "extract.h"

#include <gtest/gtest.h>

#include "pack_error.h"
#include "test_files.h"

namespace qelu::pack {
namespace {

TEST(Extract, NamesBecomeFoldersUnderTheTarget) {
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
  for (const char* name :
       {"..\\evil.exe", "a\\..\\..\\evil.exe", "a/../../evil", "..", "\\windows\\evil.exe",
        "/etc/evil", "C:\\evil.exe", "C:evil.exe", "file.txt:stream", ".", "a\\.."}) {
    EXPECT_FALSE(RelativeExtractPath(name)) << name;
  }
}

TEST(Extract, OneBadNameWritesNothing) {
  TestFiles files;
  PackProduct product;
  for (const char* name : {"good.txt", "..\\bad.txt"}) {
    product.Files.emplace_back();
    product.Files.back().Record.FileName = name;
    product.Files.back().Content = {'x'};
  }
  const std::filesystem::path target = files.dir() / "target";
  EXPECT_THROW(ExtractFiles(product, target), PackError);
  EXPECT_FALSE(std::filesystem::exists(target / "good.txt"));
  EXPECT_FALSE(std::filesystem::exists(files.dir() / "bad.txt"));
  product.Files.pop_back();
  ExtractFiles(product, target);
  EXPECT_TRUE(std::filesystem::exists(target / "good.txt"));
}

}  // namespace
}  // namespace qelu::pack
