#include "desktop/batch_win32.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/file_test_support_win32.h"
#include "core/run_win32.h"
#include "core/system_paths.h"
#include "core/windows_version_win32.h"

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

  RunBatch(run, directory, false, String("cd > cwd.txt\nset InstallDir> env.txt\n @ Pause \n"));

  EXPECT_EQ(ReadRaw(JoinPath(directory, "cwd.txt")), std::string(directory.c_str()) + "\r\n");
  EXPECT_EQ(ReadRaw(JoinPath(directory, "env.txt")),
            "InstallDir=" + std::string(directory.c_str()) + "\r\n");
  EXPECT_EQ(GetFileAttributesA((scratch / "injected").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(JoinPath(directory, "injected").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(JoinPath(directory, "QELUBAT.BAT").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

// "\\qelu-test\share-PID", which Wine serves from the folder dosdevices\unc\qelu-test\share-PID
// of its prefix; empty where the prefix cannot be found.
class WineNetworkShare {
 public:
  WineNetworkShare() {
    char prefix[MAX_PATH] = "";
    const DWORD n = GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
    if (n == 0 || n >= MAX_PATH || prefix[0] != '/') return;
    String folder = String("Z:") + prefix;
    folder.ReplaceChar('/', '\\');
    for (const char* part : {"dosdevices", "unc", "qelu-test"}) {
      folder = JoinPath(folder, part);
      CreateDirectoryA(folder.c_str(), nullptr);
    }
    const String share = String::Formatted("share-%lu", GetCurrentProcessId());
    folder_ = JoinPath(folder, share);
    ScratchDirectory::RemoveTree(folder_);
    if (CreateDirectoryA(folder_.c_str(), nullptr)) path_ = "\\\\qelu-test\\" + share;
  }
  ~WineNetworkShare() {
    if (!folder_.IsEmpty()) ScratchDirectory::RemoveTree(folder_);
  }
  WineNetworkShare(const WineNetworkShare&) = delete;
  WineNetworkShare& operator=(const WineNetworkShare&) = delete;

  const String& Path() const { return path_; }

 private:
  String folder_;
  String path_;
};

// The interpreter cannot work in a network folder, so the batch there is named by its full path;
// the folder's name would run a command if it reached the command line unprotected. (Wine's cmd,
// unlike Windows', expands "%" pairs again in a variable's value, so the name holds a single "%"
// only.)
TEST(RunBatchTest, BatchInANetworkFolderRuns) {
  WineNetworkShare share;
  if (share.Path().IsEmpty()) GTEST_SKIP() << "no network folder under this system";
  const String directory = JoinPath(share.Path(), "a&mkdir injected ^ 100%");
  ASSERT_TRUE(CreateDirectoryA(directory.c_str(), nullptr));
  qelu::Run run;
  run.AutomaticMode = true;
  ScopedRun scoped(run);

  // Wine's cmd cannot write into a network folder: the batch reports into a local one.
  ScratchDirectory local;
  RunBatch(run, directory, false,
           String::Formatted("set InstallDir> \"%s\"\n", (local / "env.txt").c_str()));

  EXPECT_EQ(ReadRaw(local / "env.txt"), "InstallDir=" + std::string(directory.c_str()) + "\r\n");
  // A command split off the folder's name would run in the Windows directory, where the
  // interpreter starts instead of the network folder.
  EXPECT_EQ(GetFileAttributesA(JoinPath(ProcessSystemPaths().WindowsDir(), "injected").c_str()),
            INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(JoinPath(directory, "QELUBAT.BAT").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

// A value with a pipe: cmd is given it escaped; COMMAND.COM, which has no escape, would run what
// follows the pipe, so on the 9x family the variable is left out and the install log says so. Runs
// as both families (scripts/win98-tests.sh).
TEST(RunBatchOnThisSystem, ValueTheInterpreterCannotTakeIsLeftOutAndLogged) {
  ScratchDirectory scratch;
  const String shared("C:\\A|B");
  qelu::Run run;
  run.SharedDir = &shared;
  ScopedRun scoped(run);

  RunBatch(run, scratch.Path(), true, String("set SharedDir> shared.txt\n"));

  const std::string written = ReadRaw(scratch / "shared.txt");
  if (IsNtFamily()) {
    std::printf("[ NOTE     ] batch values for cmd\n");
    EXPECT_EQ(written, "SharedDir=C:\\A|B\r\n");
    EXPECT_EQ(Std(run.InstallLog), "");
  } else {
    std::printf("[ NOTE     ] batch values for COMMAND.COM\n");
    EXPECT_EQ(written.find("SharedDir="), std::string::npos) << written;
    EXPECT_EQ(Std(run.InstallLog),
              "Batch variable SharedDir not set: COMMAND.COM cannot be given the value "
              "'C:\\A|B'\r\n");
  }
}

TEST(RunBatchTest, BlankCommandsWriteNothing) {
  ScratchDirectory scratch;
  qelu::Run run;
  ScopedRun scoped(run);
  RunBatch(run, scratch.Path(), true, String(" \r\n\t\n"));
  EXPECT_EQ(GetFileAttributesA((scratch / "QELUBAT.BAT").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace qelu
