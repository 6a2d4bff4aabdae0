#pragma once
// The names by which a manifest states options and enumerated values, in both directions.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qelu::pack {

struct NamedValue {
  uint64_t Value;
  const char* Name;
};
using NameTable = std::span<const NamedValue>;

inline const char* NameOf(NameTable table, uint64_t value) {
  for (const NamedValue& entry : table) {
    if (entry.Value == value) return entry.Name;
  }
  return nullptr;
}

inline std::optional<uint64_t> ValueOf(NameTable table, std::string_view name) {
  for (const NamedValue& entry : table) {
    if (name == entry.Name) return entry.Value;
  }
  return std::nullopt;
}

// The bits of all values in the table together.
inline uint64_t NamedBitsMask(NameTable table) {
  uint64_t mask = 0;
  for (const NamedValue& entry : table) mask |= entry.Value;
  return mask;
}

}  // namespace qelu::pack
