#pragma once
// The corrupt-archive codes of the checksum tests. The checksum itself (core/checksum.h) guards the
// settings block, the stub bytes, the data part and every file's content.
#include <cstdint>

#include "core/checksum.h"

namespace qelu {

// Corrupt-archive codes of the checksum tests.
inline constexpr int kCorruptSettingsChecksum = 25;
inline constexpr int kCorruptStubChecksum = 40;
inline constexpr int kCorruptDataChecksum = 55;
inline constexpr int kCorruptFileChecksum = 100;

}  // namespace qelu
