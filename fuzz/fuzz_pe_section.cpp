// The PE walk and the uninstaller image over a whole file. When the walk succeeds, the image is
// built with the stub checksum test and a patch whose place comes from the section's fields, so
// that both the applied and the skipped patch are reached.
#include <cstddef>
#include <cstdint>

#include "archive/archive_codes.h"
#include "archive/byte_source.h"
#include "archive/pe_section.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qelu::MemoryByteSource file(data, static_cast<int64_t>(size));
  qelu::ArchiveSection section;
  if (qelu::LocateArchiveSection(file, &section) != qelu::ArchiveCode::kOk) return 0;
  const qelu::String patch("PATCH");
  qelu::UninstallerImageInput input;
  input.TestStubChecksum = (section.VirtualAddress & 1) != 0;
  input.StubChecksum = section.VirtualSize;
  input.PatchOffset = section.VirtualAddress >> 1;
  input.Patch = &patch;
  qelu::String image;
  const qelu::ArchiveCode code = qelu::BuildUninstallerImage(file, section, input, &image);
  if (code == qelu::ArchiveCode::kOk && image.Length() > static_cast<int64_t>(size)) {
    __builtin_trap();
  }
  return 0;
}
