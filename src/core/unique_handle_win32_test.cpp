#include "core/unique_handle_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

namespace qelu {
namespace {

// Records what is closed, in order; 0 owns nothing.
struct RecordingTraits {
  using Type = int;
  static Type Invalid() { return 0; }
  static void Close(Type value) { closed.push_back(value); }
  static inline std::vector<int> closed;
};
using UniqueRecorded = UniqueAny<RecordingTraits>;

TEST(UniqueAny, ClosesWhatItOwnsExactlyOnce) {
  RecordingTraits::closed.clear();
  {
    UniqueRecorded a(1);
    UniqueRecorded b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.Get(), 1);
    UniqueRecorded c(2);
    c = std::move(b);
    EXPECT_EQ(RecordingTraits::closed, std::vector<int>{2});
    c.Reset(3);
    EXPECT_EQ(c.Release(), 3);  // now the caller's to close
    EXPECT_FALSE(c);
    *c.Put() = 4;
    *c.Put() = 5;
    EXPECT_TRUE(c);
  }
  EXPECT_EQ(RecordingTraits::closed, (std::vector<int>{2, 1, 4, 5}));
}

// Closing a root would take it from every other user in the process.
TEST(UniqueRegistryKey, TellsThePredefinedRootsFromOpenedKeys) {
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                    HKEY_CURRENT_CONFIG, HKEY_PERFORMANCE_NLSTEXT}) {
    EXPECT_TRUE(IsPredefinedRegistryKey(root)) << root;
  }
  UniqueRegistryKey key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
  EXPECT_FALSE(IsPredefinedRegistryKey(key.Get()));
}

}  // namespace
}  // namespace qelu
