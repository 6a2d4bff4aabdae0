#include "desktop/batch_win32.h"

#include <gtest/gtest.h>

#include "core/file_test_support_win32.h"
#include "core/run_win32.h"

namespace qelu {
namespace {

// One command interpreter run proves the working directory, the SET lines read back exactly, a
// directory name that would run a command if it were not escaped, and the PAUSE filter of an
// unattended batch (a kept PAUSE would wait forever for a key that never comes).
TEST(RunBatchTest, UnattendedBatchSetsExactValuesInItsDirectory) {
  ScratchDirectory scratch;
  const String directory = scratch / "a&mkdir injected ^%OS%";
  ASSERT_TRUE(CreateDirectoryA(directory.c_str(), nullptr));
  qelu::Run run;
  run.AutomaticMode = true;
  ScopedRun scoped(run);

  RunBatch(directory, false, String("cd > cwd.txt\nset InstallDir> env.txt\n @ Pause \n"));

  EXPECT_EQ(ReadRaw(JoinPath(directory, "cwd.txt")), std::string(directory.c_str()) + "\r\n");
  EXPECT_EQ(ReadRaw(JoinPath(directory, "env.txt")),
            "InstallDir=" + std::string(directory.c_str()) + "\r\n");
  EXPECT_EQ(GetFileAttributesA((scratch / "injected").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(JoinPath(directory, "injected").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(JoinPath(directory, "QELUBAT.BAT").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

TEST(RunBatchTest, BlankCommandsWriteNothing) {
  ScratchDirectory scratch;
  qelu::Run run;
  ScopedRun scoped(run);
  RunBatch(scratch.Path(), true, String(" \r\n\t\n"));
  EXPECT_EQ(GetFileAttributesA((scratch / "QELUBAT.BAT").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace qelu
