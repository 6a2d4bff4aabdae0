// The out-of-memory end through operator new, with and without the C runtime's handler.
#include <gtest/gtest.h>

#include <cstdio>
#include <new>

#include "core/fatal.h"
#include "driver/death_test_reporters.h"

namespace qelu {
namespace {

// Fails at once in a 32-bit process.
constexpr size_t kImpossible = 0x7FFFFFF0;

constexpr char kOutOfMemoryText[] =
    "fatal text=Out Of Memory\\.  Make sure the hard drive is not full\\.<CR><LF>"
    "Requested size = 2147483632 \\(0x7FFFFFF0\\)<CR><LF><CR><LF>Stack contents:<CR>11223344 "
    "55667788 ";

TEST(OperatorNewOutOfMemoryDeathTest, EndsWithTheSizeAskedFor) {
  EXPECT_EXIT(
      {
        SetFatalSink(PrintFatalTextAndExit);
        char* volatile block = new char[kImpossible];
        fprintf(stderr, "new returned %p", static_cast<void*>(block));
      },
      testing::ExitedWithCode(1), kOutOfMemoryText);
}

TEST(OperatorNewOutOfMemoryDeathTest, CannotFailEvenWithoutTheMemoryHandler) {
  EXPECT_EXIT(
      {
        SetFatalSink(PrintFatalTextAndExit);
        WithoutMemoryHandler scope;
        char* volatile block = new char[kImpossible];
        fprintf(stderr, "new returned %p", static_cast<void*>(block));
      },
      testing::ExitedWithCode(1), kOutOfMemoryText);
}

TEST(OperatorNewOutOfMemoryDeathTest, NothrowFormStillEndsTheProcess) {
  EXPECT_EXIT(
      {
        SetFatalSink(PrintFatalTextAndExit);
        char* volatile block = new (std::nothrow) char[kImpossible];
        fprintf(stderr, "new returned %p", static_cast<void*>(block));
      },
      testing::ExitedWithCode(1), kOutOfMemoryText);
}

}  // namespace
}  // namespace qelu
