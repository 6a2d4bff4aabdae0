#pragma once
// The rest of a data part that the installer holds only in part: volume files read one after the
// other into the assembled buffer. The loop and its arithmetic are here, over a small interface
// that the installer fills with its files, its questions and its progress bar, so that tests and the
// fuzzer drive it with volumes in memory.
#include <cstdint>
#include <memory>

#include "archive/archive_codes.h"
#include "archive/byte_source.h"
#include "core/string.h"

namespace qelu {

// Every volume file begins with its identity: the first volume's number plus its place after it.
inline constexpr int64_t kVolumeIdentitySize = 4;

// "%s%d.QEL": the name of volume number (2, 3, ...) in directory.
String VolumePath(const String& directory, const String& base_name, int number);

// The bar while volumes are read: 5 % to 35 % over the bytes read so far.
int VolumeProgressPercent(int64_t data_size, int64_t remaining);

// What the user is asked to put in: the volume's number, and the upper-case letter of the drive its
// path names (NUL when it names none).
struct VolumeRequest {
  int Number = 0;
  char Drive = 0;
  // The wrong volume was found, or none twice in a row: the question begins by saying so.
  bool AfterMiss = false;
};

class VolumeAccess {
 public:
  virtual ~VolumeAccess() = default;
  // The volume file at path, open for reading; null when it cannot be opened.
  virtual std::unique_ptr<ByteSource> Open(const String& path) = 0;
  // Asks for the volume; false when the user gave up the installation.
  virtual bool AskForVolume(const VolumeRequest& request) = 0;
  virtual void ShowProgress(int percent) = 0;
};

struct VolumeSet {
  String Directory;  // where the installer lies
  String BaseName;   // VolumeBaseName
  uint32_t FirstIdentity = 0;
  int64_t DataSize = 0;
};

struct VolumeReadResult {
  // kOk, kCorruptVolumeRead (a volume's data could not be read) or kCorruptDataOverflow (a volume
  // holds more bytes than the data part still needs).
  ArchiveCode Code = ArchiveCode::kOk;
  // The user gave up at a question; nothing more was read.
  bool GivenUp = false;
};

// Reads the remaining bytes of the data part from volumes 2, 3, ... into destination (room for
// remaining bytes). Each volume is asked for until one with the expected identity can be opened.
VolumeReadResult ReadVolumes(const VolumeSet& set, VolumeAccess& access, uint8_t* destination,
                             int64_t remaining);

}  // namespace qelu
