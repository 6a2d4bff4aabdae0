/*
 * Tests CreateProductKeys against the real registry. Before and after each test the fixture
 * deletes the maker's key under both roots, and run_ is handed to a ScopedRun for as long as the
 * fixture lives.
 */
#include "actions/product_keys_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/registry_win32.h"
#include "core/run_win32.h"

namespace qelu {
namespace {

constexpr char kMaker[] = "Qelu Product Keys Test";
constexpr char kProduct[] = "Qelu Product Keys Test\\Notes";

class ProductKeysTest : public ::testing::Test {
 protected:
  // in_force_ is declared after run_, so run_ is built before the ScopedRun that takes it.
  ProductKeysTest() : in_force_(run_) {}
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  // Deletes from kMaker, the first part of kProduct's name, under both roots; the result is
  // discarded so a key that is already absent does not fail setup or teardown.
  static void Clean() {
    for (const bool per_user : {false, true}) {
      (void)RegistryKey::DeleteProductKey(kMaker, per_user, 0);
    }
  }

  qelu::Run run_;
  ScopedRun in_force_;
  ArchiveSettings settings_;
};

TEST_F(ProductKeysTest, KeyIsMadeUnderBothRootsAndLeftEmpty) {
  settings_.ProductRegistry = kProduct;
  CreateProductKeys(run_, settings_);
  for (const bool per_user : {false, true}) {
    RegistryKey key;
    ASSERT_EQ(key.OpenProductKey(kProduct, per_user, RegOpenOnly), RegistryOpenResult::kOpened)
        << per_user;
    EXPECT_TRUE(key.IsEmpty()) << per_user;
  }
  // A second installation finds them there.
  CreateProductKeys(run_, settings_);
  // Opening keys that already exist must not add to the failure report.
  EXPECT_STREQ(run_.FailureReport.c_str(), "");
}

TEST_F(ProductKeysTest, KeyThatCannotBeMadeIsReported) {
  // A key name beyond the registry's 255 characters cannot be made.
  const std::string name = std::string(kMaker) + "\\" + std::string(300, 'Q');
  settings_.ProductRegistry = name.c_str();
  CreateProductKeys(run_, settings_);
  EXPECT_EQ(std::string(run_.FailureReport.c_str()),
            "Error creating registry keys:\r\n" + name + "\r\n\r\n");
}

}  // namespace
}  // namespace qelu
