/*
 * Connects the uninstall data text to the file in the run's uninstall directory. Writing fills the
 * strings part from LocalizedText through RunTexts, and reading parses whatever ReadWholeFile
 * returned.
 */
#include "uninstall/uninstall_data_file_win32.h"

#include "core/disk_file_win32.h"
#include "core/path.h"
#include "core/run_win32.h"

namespace qelu {
namespace {

// The chosen language's texts as the run holds them.
class RunTexts : public TextSource {
 public:
  String Text(int id) override { return LocalizedText(id); }
};

}  // namespace

String UninstallDataPath(const RunValues& run) {
  return JoinPath(run.UninstallDir, kUninstallDataName);
}

bool WriteUninstallData(const Run& run, const String& association_list) {
  RunTexts texts;
  return WriteWholeFile(UninstallDataPath(run),
                        UninstallDataText(run.Removals.Text(), texts, association_list));
}

void ReadUninstallData(const String& path, UninstallDataContents& contents) {
  String text;
  // Whatever a failed read left in text is discarded, so a missing or unreadable file parses as
  // the empty text.
  if (ReadWholeFile(path, text) != FileOk) text.Clear();
  ReadUninstallDataText(text, contents);
}

}  // namespace qelu
