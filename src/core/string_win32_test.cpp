// The portable String and the fatal exit under the Windows C runtime.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/fatal.h"
#include "core/string.h"

namespace qelu {
namespace {

// 15: %lld with a value beyond 32 bits and %08X with zero padding check that Formatted follows the
// Windows C runtime's printf conversions.
TEST(StringWin32, FormattingUsesTheStandardConversions) {
  EXPECT_STREQ(String::Formatted("%lld|%.2f|%08X|%s", -9000000000LL, 1.5, 0xABCu, "x").c_str(),
               "-9000000000|1.50|00000ABC|x");
  // 1536 bytes is 1536 / 1024 = 1.5 KB, shown with two decimals.
  EXPECT_STREQ(String::ByteCountText(1536).c_str(), "1.50 KB");
  EXPECT_STREQ(String::FromReal(2.5, -1).c_str(), "2.5");
}

TEST(StringWin32, LongFormattedPieceIsCutAtTheWorkingBuffer) {
  std::string long_text(100000, 'y');
  String s = String::Formatted("%s", long_text.c_str());
  // 100000 bytes are more than the working buffer holds, so the result keeps one byte fewer than
  // the buffer's size.
  EXPECT_EQ(s.Length(), kFormatBufferSize - 1);
}

TEST(MemoryHandlerWin32, ImpossibleAllocationWithoutHandlerFails) {
  WithoutMemoryHandler scope;
  // Inside the scope a malloc that cannot succeed returns null instead of ending the run.
  void* block = malloc(0x7FFFFFF0);
  EXPECT_EQ(block, nullptr);
  free(block);
  String s("keep");
  // The failed resize leaves the text as it was.
  EXPECT_FALSE(s.SetLengthWithoutMemoryHandler(0x7FFFFFF0));
  EXPECT_STREQ(s.c_str(), "keep");
}

TEST(MemoryHandlerWin32Death, FailingMallocEndsWithTheOutOfMemoryText) {
  // Without the scope, the failing malloc ends the process with code 1 and the out-of-memory text,
  // which names the size in decimal and hex. The parentheses are escaped because the expected text
  // is a regular expression.
  EXPECT_EXIT(
      {
        void* volatile block = malloc(0x7FFFFFF0);
        free(block);
      },
      testing::ExitedWithCode(1),
      "Out Of Memory.  Make sure the hard drive is not full.\r\n"
      "Requested size = 2147483632 \\(0x7FFFFFF0\\)");
}

}  // namespace
}  // namespace qelu
