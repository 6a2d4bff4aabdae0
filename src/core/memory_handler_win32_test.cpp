// The out-of-memory end through operator new and plain malloc, with and without the C runtime's
// handler.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/death_test_reporters_win32.h"
#include "core/fatal.h"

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

TEST(MallocOutOfMemoryDeathTest, PlainMallocReachesTheHandlerToo) {
  EXPECT_EXIT(
      {
        SetFatalSink(PrintFatalTextAndExit);
        void* volatile block = std::malloc(kImpossible);
        fprintf(stderr, "malloc returned %p", block);
      },
      testing::ExitedWithCode(1), kOutOfMemoryText);
}

TEST(MallocOutOfMemoryDeathTest, ReportsFailureOnlyWithoutTheMemoryHandler) {
  {
    WithoutMemoryHandler scope;
    void* volatile block = std::malloc(kImpossible);
    EXPECT_EQ(block, nullptr);
  }
  // The handler is back once the scope ends.
  EXPECT_EXIT(
      {
        SetFatalSink(PrintFatalTextAndExit);
        void* volatile block = std::malloc(kImpossible);
        fprintf(stderr, "malloc returned %p", block);
      },
      testing::ExitedWithCode(1), kOutOfMemoryText);
}

}  // namespace
}  // namespace qelu
