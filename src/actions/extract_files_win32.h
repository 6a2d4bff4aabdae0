#pragma once
// The file phase of an installation: every file record of the data part, in order, resolved to
// its target, weighed against what is already there, written, and entered into the lists that the
// later phases work from.
#include "actions/extract_destination.h"
#include "actions/file_phase_lists.h"
#include "archive/archive_codes.h"
#include "archive/archive_header.h"
#include "archive/file_record.h"
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// What the fonts code does for each font the phase installs, and once after the last file.
class FontSteps {
 public:
  virtual ~FontSteps() = default;
  // Enters the font into the system's font list and loads it; file_name is the bare name in the
  // fonts directory. Failures are silent.
  virtual void InstallFont(const String& face_name, const String& file_name) = 0;
  // Tells every top-level window that the set of fonts changed.
  virtual void BroadcastFontChange() = 0;
};

struct FilePhaseInput {
  const ArchiveHeader* Header = nullptr;  // FileCount and the content sizes
  FileRecordCursor Records;               // at the first record; moves forward record by record
  FilePhaseDirectories Directories;
  // Null: fonts are written and listed but not entered into the running system.
  FontSteps* Fonts = nullptr;
};

// The run's directories as the directory variables give them.
FilePhaseDirectories DirectoriesFromVariables();

// Runs the phase over every record, filling lists (which the caller reset) and the run's removal
// list, InstallLog and FailureReport. Returns kOk, or the corrupt-archive code that ends the
// installation; the record it belongs to has then not been written.
ArchiveCode ExtractFiles(Run& run, FilePhaseInput& input, FilePhaseLists& lists);

}  // namespace qelu
