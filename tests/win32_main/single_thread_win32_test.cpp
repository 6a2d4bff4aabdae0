// The test process keeps one thread (see cmake/win32.cmake): GoogleTest's traces and the failures
// it records start none.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include "core/unique_handle_win32.h"

namespace qelu {
namespace {

int ThreadsOfThisProcess() {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  int threads = 0;
  for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
       more = Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++threads;
  }
  return threads;
}

TEST(TestProcess, TracesAndFailuresStartNoThread) {
  const int before = ThreadsOfThisProcess();
  {
    SCOPED_TRACE("a trace");
    EXPECT_NONFATAL_FAILURE(ADD_FAILURE() << "recorded", "recorded");
  }
  EXPECT_EQ(ThreadsOfThisProcess(), before);
}

}  // namespace
}  // namespace qelu
