#include "driver/install_directory.h"

#include "core/path.h"

namespace qelu {

bool IsValidDirectoryPath(const String& directory) {
  return IsValidFileName(directory) && IsAbsolutePath(directory);
}

DirectoryRefusal RefuseDirectory(const String& directory, const DirectoryRules& rules,
                                 DriveProbe& drives) {
  if (directory.IsEmpty()) return DirectoryRefusal::kBlank;
  if (!IsValidDirectoryPath(directory)) return DirectoryRefusal::kInvalidPath;
  if (rules.RefuseNetworkPaths && directory.StartsWith("\\\\")) {
    return DirectoryRefusal::kNetworkPath;
  }
  const char letter = DriveLetter(directory);
  if (letter && drives.IsMissing(letter)) return DirectoryRefusal::kDriveNotReady;
  // Judged by what it names, so that no other spelling of a root or of the program-files
  // directory passes. Only a drive is asked about names that the text cannot tell (short names);
  // a server might keep the dialog waiting.
  const String named = FoldedPath(directory);
  if (named.Length() <= 3) return DirectoryRefusal::kDriveRoot;
  if (IsSamePath(named, FoldedPath(rules.ProgramFilesDirectory)) ||
      (letter && drives.NamesSameDirectory(directory, rules.ProgramFilesDirectory))) {
    return DirectoryRefusal::kProgramFiles;
  }
  return DirectoryRefusal::kNone;
}

int64_t NeededDiskSpace(const Vector<uint32_t>& file_sizes, int64_t cluster_size) {
  if (cluster_size < 1) cluster_size = 1;
  int64_t needed = 0;
  for (int i = 0; i < file_sizes.Count(); ++i) {
    const int64_t size = file_sizes[i];
    needed += (size + cluster_size - 1) / cluster_size * cluster_size;
  }
  return needed;
}

bool AsksAboutDiskSpace(int64_t needed, uint64_t free_bytes) {
  return !(needed < static_cast<int64_t>(free_bytes));
}

}  // namespace qelu
