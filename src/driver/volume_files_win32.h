#pragma once
// The installer's volumes: files next to it, the question that asks for the next one, and the
// progress bar while they are read.
#include "core/run_win32.h"
#include "driver/volumes.h"

namespace qelu {

class VolumeFiles : public VolumeAccess {
 public:
  explicit VolumeFiles(const Run& run) : run_(run) {}
  std::unique_ptr<ByteSource> Open(const String& path) override;
  // Strings 30, 26 and 27 in an OK/Cancel question; anything but OK asks whether to cancel, and
  // Yes there ends the run. So the answer is always to look again.
  bool AskForVolume(const VolumeRequest& request) override;
  void ShowProgress(int percent) override;

 private:
  const Run& run_;
};

// The question's text: kVolumeNotFound and an empty line first after a miss, then kInsertVolume
// filled with the volume's number and drive letter (left out for a path without one).
String VolumeQuestionText(const VolumeRequest& request);

}  // namespace qelu
