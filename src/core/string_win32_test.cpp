// The portable String under the Windows C runtime, whose printf family differs from the host's.
#include <gtest/gtest.h>

#include <string>

#include "core/string.h"

namespace qelu {
namespace {

TEST(StringWin32, FormattingUsesTheStandardConversions) {
  EXPECT_STREQ(String::Formatted("%lld|%.2f|%08X|%s", -9000000000LL, 1.5, 0xABCu, "x").c_str(),
               "-9000000000|1.50|00000ABC|x");
  EXPECT_STREQ(String::ByteCountText(1536).c_str(), "1.50 KB");
  EXPECT_STREQ(String::FromReal(2.5, -1).c_str(), "2.5");
}

TEST(StringWin32, LongFormattedPieceIsCutAtTheWorkingBuffer) {
  std::string long_text(100000, 'y');
  String s = String::Formatted("%s", long_text.c_str());
  EXPECT_EQ(s.Length(), kFormatBufferSize - 1);
}

}  // namespace
}  // namespace qelu
