#pragma once
// The tests that the installation directory chosen in the directory dialog must pass, as far as
// they are decisions on the text and on figures; what the drive and the file system answer is
// asked for through DriveProbe or handed in.
#include <cstdint>

#include "core/containers.h"
#include "core/string.h"

namespace qelu {

// The first test a directory fails, in the order the tests are made.
enum class DirectoryRefusal {
  kNone,
  kBlank,          // nothing typed: the dialog again, without a word
  kInvalidPath,    // kInvalidFolder
  kNetworkPath,    // kNetworkFolder, only when network paths are refused
  kDriveNotReady,  // kDriveNotReady
  kDriveRoot,      // kRootFolder: three characters or fewer, once folded (FoldedPath)
  kProgramFiles,   // kProgramFilesFolder: the program-files directory itself, in any spelling
};

class DriveProbe {
 public:
  virtual ~DriveProbe() = default;
  // The drive of the upper-case letter has no root directory.
  virtual bool IsMissing(char letter) = 0;
  // The file system finds one directory under both paths, as under a short name and its long one.
  virtual bool NamesSameDirectory(const String& a, const String& b) = 0;
};

struct DirectoryRules {
  bool RefuseNetworkPaths = false;
  String ProgramFilesDirectory;
};

// No / " < > | * ? : ; (but a leading drive's colon), and beginning with "\\" or a letter, ':' and
// a backslash.
bool IsValidDirectoryPath(const String& directory);

// The tests of the text, in order; directory is already trimmed. The drive is asked only for a
// path that begins with a letter and a colon.
DirectoryRefusal RefuseDirectory(const String& directory, const DirectoryRules& rules,
                                 DriveProbe& drives);

// The bytes the files take on a drive whose clusters are cluster_size bytes: every size rounded up
// to whole clusters. A cluster size that could not be determined (below 1) rounds nothing.
int64_t NeededDiskSpace(const Vector<uint32_t>& file_sizes, int64_t cluster_size);

// The disk-space question is asked unless needed is below free. Both are compared as signed
// numbers, so a free space that could not be determined (all bits set) reads as -1 and asks.
bool AsksAboutDiskSpace(int64_t needed, uint64_t free_bytes);

}  // namespace qelu
