// The out-of-memory end through operator new and plain malloc, and the failures that are reported
// instead while a WithoutMemoryHandler scope is open.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/death_test_support_win32.h"
#include "core/fatal.h"

namespace qelu {
namespace {

// Fails at once in a 32-bit process.
constexpr size_t kImpossible = 0x7FFFFFF0;

constexpr char kOutOfMemoryText[] =
    "fatal text=Out Of Memory\\.  Make sure the hard drive is not full\\.<CR><LF>"
    "Requested size = 2147483632 \\(0x7FFFFFF0\\)<CR><LF><CR><LF>Stack contents:<CR>11223344 "
    "55667788 ";

// Each way of asking for memory, with the impossible size. The block is kept in a volatile
// pointer, so that the compiler cannot leave an allocation out.
void* volatile last_block;
void* Kept(void* block) {
  last_block = block;
  return block;
}
void* NewArray() { return Kept(new char[kImpossible]); }
void* NothrowNewArray() { return Kept(new (std::nothrow) char[kImpossible]); }
void* Malloc() { return Kept(std::malloc(kImpossible)); }

struct Allocation {
  const char* Name;
  void* (*Allocate)();
};
constexpr Allocation kAllocations[] = {
    {"new[]", NewArray}, {"nothrow new[]", NothrowNewArray}, {"malloc", Malloc}};

void AllocateAndShowWhatCameBack(void* (*allocate)()) {
  SetFatalSink(PrintFatalTextAndExit);
  fprintf(stderr, "returned %p", allocate());
}

TEST(OutOfMemoryDeathTest, EveryFormEndsWithTheSizeAskedFor) {
  for (const Allocation& allocation : kAllocations) {
    SCOPED_TRACE(allocation.Name);
    EXPECT_EXIT(AllocateAndShowWhatCameBack(allocation.Allocate), testing::ExitedWithCode(1),
                kOutOfMemoryText);
  }
}

// A size read from a damaged file must end as a corrupt file, not as memory exhaustion.
TEST(OutOfMemoryDeathTest, ReportedWhileTheMemoryHandlerIsLiftedAndFatalAgainAfterwards) {
  {
    WithoutMemoryHandler scope;
    // One that ends inside another leaves the outer one in force.
    { WithoutMemoryHandler nested; }
    EXPECT_EQ(NothrowNewArray(), nullptr);
    EXPECT_EQ(Malloc(), nullptr);
    // Nothing throws, so a plain new has no way to report failure even here.
    EXPECT_EXIT(AllocateAndShowWhatCameBack(NewArray), testing::ExitedWithCode(1),
                kOutOfMemoryText);
  }
  EXPECT_EXIT(AllocateAndShowWhatCameBack(NothrowNewArray), testing::ExitedWithCode(1),
              kOutOfMemoryText);
}

}  // namespace
}  // namespace qelu
