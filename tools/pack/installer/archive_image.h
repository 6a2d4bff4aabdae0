#pragma once
// The archive laid out from an author's product: the settings block, the data part of the file
// records, the header and the volumes, refusing what the archive cannot hold.
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/pack/product.h"

namespace qelu::pack {

// Offsets of the header fields that are filled or changed after the archive is laid out.
inline constexpr size_t kStubChecksumOffset = 16;
inline constexpr size_t kDataEndOffsetOffset = 20;
inline constexpr size_t kFileCountOffset = 24;
inline constexpr size_t kDataSizeOffset = 28;
inline constexpr size_t kDataChecksumOffset = 32;
inline constexpr size_t kFileSizesOffset = 36;

struct ArchiveImage {
  // Header, settings block and the data held by the installer, padded to a multiple of the
  // section alignment (the padding lies inside the settings block, after its stream, where the
  // decoder ignores it, so that the data reaches the section's end).
  std::vector<uint8_t> Section;
  // The volume files 2, 3, ...: identity, then the next data bytes.
  std::vector<std::vector<uint8_t>> Volumes;
  // Where the data part starts in the section.
  size_t DataStart = 0;
};

// Told, while the data part is packed, the files whose records are wholly done and the data
// part's plain bytes done of all of them.
using BuildProgress =
    std::function<void(size_t files_done, uint64_t bytes_done, uint64_t bytes_total)>;

// Lays out the archive. StubChecksum is left 0: it covers the installer's bytes before the section,
// which exist only once the section has been placed. The product is taken by value because the
// file contents are released as they are packed (a caller that is done with it moves it in).
// Throws PackError.
ArchiveImage WriteArchive(PackProduct product, uint32_t section_alignment,
                          const BuildProgress& progress = {});

}  // namespace qelu::pack
