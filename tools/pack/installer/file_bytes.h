#pragma once
// Whole files in and out, for the tool's inputs and outputs.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace qelu::pack {

// Throws PackError("cannot read PATH").
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);

// Writes through a temporary file that is renamed into place, so that a failure leaves no
// half-written file. Throws PackError.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace qelu::pack
