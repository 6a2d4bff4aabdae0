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

String UninstallDataPath() {
  const Run* run = CurrentRun();
  return JoinPath(run ? run->UninstallDir : String(), kUninstallDataName);
}

bool WriteUninstallData(const String& association_list) {
  const Run* run = CurrentRun();
  if (!run) return false;
  RunTexts texts;
  return WriteWholeFile(UninstallDataPath(),
                        UninstallDataText(run->Removals.Text(), texts, association_list));
}

void ReadUninstallData(const String& path, UninstallDataContents& contents) {
  String text;
  if (ReadWholeFile(path, text) != FileOk) text.Clear();
  ReadUninstallDataText(text, contents);
}

}  // namespace qelu
