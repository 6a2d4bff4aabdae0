#include "driver/volume_files_win32.h"

#include "archive/disk_file_source_win32.h"
#include "core/run_win32.h"
#include "core/string_ids.h"
#include "ui/progress_dialog_win32.h"

namespace qelu {
namespace {

// An open volume file as the source its bytes are read from.
class VolumeFile : public ByteSource {
 public:
  DiskFile File;
  int64_t Size() override { return source_.Size(); }
  bool ReadAt(int64_t offset, void* dst, int64_t n) override {
    return source_.ReadAt(offset, dst, n);
  }

 private:
  DiskFileSource source_{File};
};

}  // namespace

std::unique_ptr<ByteSource> VolumeFiles::Open(const String& path) {
  auto volume = std::make_unique<VolumeFile>();
  if (volume->File.Open(path, kOpenForReading, FILE_ATTRIBUTE_NORMAL) != FileOk) return nullptr;
  return volume;
}

bool VolumeFiles::AskForVolume(const VolumeRequest& request) {
  if (AskLocalized(VolumeQuestionText(request), kNextVolumeCaption,
                   MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    AskCancel();
  }
  return true;
}

void VolumeFiles::ShowProgress(int percent) { SetProgressPercent(run_, percent); }

String VolumeQuestionText(const VolumeRequest& request) {
  String text;
  if (request.AfterMiss) {
    text = LocalizedText(kVolumeNotFound);
    text.Append("\r\n\r\n");
  }
  String question = LocalizedText(kInsertVolume, {request.Number, request.Drive});
  // A path without a drive fills a NUL, which would end the box's text there.
  question.ReplaceBytes("", 1, "", 0, 0, 0, kToEnd, 0);
  text.Append(question);
  return text;
}

}  // namespace qelu
