// The out-of-memory end as the stub installs it, through both ways an allocation can fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/fatal.h"
#include "driver/death_test_reporters.h"

namespace qelu {
namespace {

// Fails at once in a 32-bit process.
constexpr size_t kImpossible = 0x7FFFFFF0;

// 2147483632 is kImpossible in decimal, and the text gives the requested size in both decimal and
// hexadecimal.
constexpr char kOutOfMemoryText[] =
    "fatal text=Out Of Memory\\.  Make sure the hard drive is not full\\.<CR><LF>"
    "Requested size = 2147483632 \\(0x7FFFFFF0\\)<CR><LF><CR><LF>Stack contents:<CR>11223344 "
    "55667788 ";

// The sink is set first, so the out-of-memory end prints its text to stderr instead of showing a
// box.
void InstallForTest() {
  SetFatalSink(PrintFatalTextAndExit);
  InstallOutOfMemoryHandler();
}

// malloc fails inside msvcrt, and msvcrt's handler receives the requested size directly.
TEST(OutOfMemoryDeathTest, PlainMallocReachesTheHandlerWithItsSize) {
  EXPECT_EXIT(
      {
        InstallForTest();
        volatile void* block = std::malloc(kImpossible);
        fprintf(stderr, "malloc returned %p", const_cast<void*>(block));
      },
      testing::ExitedWithCode(1), kOutOfMemoryText);
}

// new char[] goes through the replaced operator new, which stores the size before it calls
// std::new_handler.
TEST(OutOfMemoryDeathTest, OperatorNewReachesTheHandlerWithItsSize) {
  EXPECT_EXIT(
      {
        InstallForTest();
        char* volatile block = new char[kImpossible];
        fprintf(stderr, "new returned %p", static_cast<void*>(block));
      },
      testing::ExitedWithCode(1), kOutOfMemoryText);
}

// WithoutMemoryHandler only makes the msvcrt handler return 0. malloc then returns null inside
// operator new, which still calls its own handler, and that handler ends the process.
TEST(OutOfMemoryDeathTest, OperatorNewCannotFailEvenWithoutTheHandler) {
  EXPECT_EXIT(
      {
        InstallForTest();
        WithoutMemoryHandler scope;
        char* volatile block = new char[kImpossible];
        fprintf(stderr, "new returned %p", static_cast<void*>(block));
      },
      testing::ExitedWithCode(1), kOutOfMemoryText);
}

// Inside the scope, malloc reports failure by returning null. Once the scope has ended, small
// allocations still work.
TEST(OutOfMemory, WithoutTheHandlerMallocReportsFailure) {
  InstallOutOfMemoryHandler();
  {
    WithoutMemoryHandler scope;
    void* block = std::malloc(kImpossible);
    EXPECT_EQ(block, nullptr);
    std::free(block);
  }
  void* small = std::malloc(16);  // still an ordinary allocator afterwards
  EXPECT_NE(small, nullptr);
  std::free(small);
}

}  // namespace
}  // namespace qelu
