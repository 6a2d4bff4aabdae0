/*
 * Reads the volumes after the first one into one buffer, from number 2 upward, each checked by a
 * four-byte little-endian identity that starts at the set's first identity and rises by one per
 * volume. ReadVolumes drives the loop, shows progress and asks questions through VolumeAccess, and
 * hands each opened file to TakeVolume. The verdict decides whether to ask again, to stop with a
 * corrupt code, or to move on to the next volume.
 */
#include "driver/volumes.h"

#include "core/little_endian.h"
#include "core/path.h"

namespace qelu {
namespace {

enum class VolumeVerdict { kAccepted, kWrongVolume, kUnreadable, kOverflow };

// Reads an opened volume if it is the expected one. A file too short to hold its identity and
// data is the wrong volume, like one with another identity.
VolumeVerdict TakeVolume(ByteSource& file, uint32_t identity, uint8_t* destination,
                         int64_t remaining, int64_t* taken) {
  const int64_t size = file.Size();
  uint8_t head[kVolumeIdentitySize];
  // Size 4 or less holds no data, so an identity-only file counts as the wrong volume; this also
  // keeps each accepted volume at one byte or more, so ReadVolumes always advances.
  if (size <= kVolumeIdentitySize || !file.ReadAt(0, head, kVolumeIdentitySize) ||
      LoadU32(head) != identity) {
    return VolumeVerdict::kWrongVolume;
  }
  const int64_t data = size - kVolumeIdentitySize;
  // Volume sizes are stored nowhere; more than the buffer still lacks is a damaged set.
  if (data > remaining) return VolumeVerdict::kOverflow;
  if (!file.ReadAt(kVolumeIdentitySize, destination, data)) return VolumeVerdict::kUnreadable;
  *taken = data;
  return VolumeVerdict::kAccepted;
}

}  // namespace

String VolumePath(const String& directory, const String& base_name, int number) {
  String name = base_name;
  name.AppendFormat("%d.QEL", number);
  return JoinPath(directory, name);
}

int VolumeProgressPercent(int64_t data_size, int64_t remaining) {
  // A data size of zero or less would divide by zero, so the bar shows its start.
  if (data_size <= 0) return 5;
  // Computed in int64: a total of 10 with 7 remaining gives 5 + 30 * 3 / 10 = 14.
  return static_cast<int>(5 + 30 * (data_size - remaining) / data_size);
}

VolumeReadResult ReadVolumes(const VolumeSet& set, VolumeAccess& access, uint8_t* destination,
                             int64_t remaining) {
  VolumeReadResult result;
  uint32_t identity = set.FirstIdentity;
  // Incremented before each use, so the first file looked for is volume 2.
  int number = 1;
  while (remaining > 0) {
    access.ShowProgress(VolumeProgressPercent(set.DataSize, remaining));
    ++number;
    const String path = VolumePath(set.Directory, set.BaseName, number);
    VolumeRequest request;
    request.Number = number;
    request.Drive = DriveLetter(path);
    int attempts = 0;
    for (;;) {
      // The first try opens without asking; a question comes only after a miss.
      if (attempts != 0) {
        // One failed open asks plainly; a second miss, or a wrong volume (attempts set to 2),
        // makes the question say so first.
        request.AfterMiss = attempts > 1;
        if (!access.AskForVolume(request)) {
          // Bytes taken from earlier volumes stay in destination, and Code stays kOk.
          result.GivenUp = true;
          return result;
        }
      }
      std::unique_ptr<ByteSource> file = access.Open(path);
      if (!file) {
        ++attempts;
        continue;
      }
      int64_t taken = 0;
      switch (TakeVolume(*file, identity, destination, remaining, &taken)) {
        case VolumeVerdict::kWrongVolume:
          attempts = 2;
          continue;
        case VolumeVerdict::kOverflow:
          result.Code = ArchiveCode::kCorruptDataOverflow;
          return result;
        case VolumeVerdict::kUnreadable:
          result.Code = ArchiveCode::kCorruptVolumeRead;
          return result;
        case VolumeVerdict::kAccepted:
          break;
      }
      // The next volume must carry the next identity, and the buffer and count move past the bytes
      // taken.
      ++identity;
      destination += taken;
      remaining -= taken;
      break;
    }
  }
  return result;
}

}  // namespace qelu
