#pragma once
// The names by which a manifest states options and enumerated values, in both directions.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qelu::pack {

struct NamedValue {
  uint64_t value;
  const char* name;
};
using NameTable = std::span<const NamedValue>;

inline const char* NameOf(NameTable table, uint64_t value) {
  for (const NamedValue& entry : table) {
    if (entry.value == value) return entry.name;
  }
  return nullptr;
}

inline std::optional<uint64_t> ValueOf(NameTable table, std::string_view name) {
  for (const NamedValue& entry : table) {
    if (name == entry.name) return entry.value;
  }
  return std::nullopt;
}

// The bits of all values in the table together.
inline uint64_t NamedBitsMask(NameTable table) {
  uint64_t mask = 0;
  for (const NamedValue& entry : table) mask |= entry.value;
  return mask;
}

}  // namespace qelu::pack
