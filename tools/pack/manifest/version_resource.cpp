/*
 * Finds a PE file's version resource and reads its FileVersion string. VersionInfo walks the
 * resource tree by type, name and language to a data entry, then maps that entry's RVA to a file
 * offset. ParseBlock and Child then descend through the version-information blocks.
 * FileVersionText uses the string table of the first listed translation, or English with Windows
 * ANSI when none is listed, and returns an empty string whenever a step fails.
 */
#include "tools/pack/manifest/version_resource.h"

#include <cstdio>
#include <optional>

#include "core/little_endian.h"
#include "tools/pack/installer/pe_image.h"
#include "tools/pack/manifest/ansi_text.h"

namespace qelu::pack {
namespace {

constexpr uint32_t kResourceDirectory = 2;
constexpr uint32_t kVersionType = 16;   // RT_VERSION
constexpr uint32_t kVersionInfoId = 1;  // VS_VERSION_INFO
// In a directory entry, the high bit marks a target that is another directory; without it, the
// target is a data entry.
constexpr uint32_t kSubdirectoryBit = 0x80000000u;
constexpr uint32_t kDefaultTranslation = 0x04E40409;  // English (US), Windows ANSI

// One directory of the resource tree: the entry with id want, else (when any is true) the first.
std::optional<uint32_t> FindEntry(std::span<const uint8_t> tree, uint32_t directory,
                                  std::optional<uint32_t> want) {
  // A directory header is 16 bytes and ends with the counts of named and id entries. Entries of 8
  // bytes follow, each holding a name or id and then a target offset, and an entry cut off by the
  // end of tree ends the search.
  if (uint64_t{directory} + 16 > tree.size()) return std::nullopt;
  const uint32_t count = uint32_t{LoadU16(&tree[directory + 12])} + LoadU16(&tree[directory + 14]);
  std::optional<uint32_t> first;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t at = directory + 16 + uint64_t{8} * i;
    if (at + 8 > tree.size()) break;
    const uint32_t name = LoadU32(&tree[at]);
    const uint32_t target = LoadU32(&tree[at + 4]);
    if (!first) first = target;
    if (want && name == *want) return target;
  }
  // When want is given, a miss gives nullopt; without it the first entry is taken, and an empty
  // directory gives nullopt.
  return want ? std::nullopt : first;
}

// A version-information block: its key, its value bytes and its children.
struct Block {
  std::u16string Key;
  std::span<const uint8_t> Value;
  uint16_t ValueLength = 0;  // as stored: characters for text, bytes for binary
  std::span<const uint8_t> Children;
};

// Rounds up to a multiple of 4, for example 30 to 32.
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// The header holds the total length, the value length and the type, where 1 means text. The
// zero-terminated UTF-16 key starts at byte 6, and the value starts at the next 4-byte boundary:
// "FileVersion" ends with its zero at 30, so its value begins at 32. Offsets past the block are
// clamped, so a short block yields empty spans.
std::optional<Block> ParseBlock(std::span<const uint8_t> bytes) {
  if (bytes.size() < 6) return std::nullopt;
  const size_t length = LoadU16(bytes.data());
  if (length < 6 || length > bytes.size()) return std::nullopt;
  bytes = bytes.first(length);
  Block block;
  block.ValueLength = LoadU16(&bytes[2]);
  const bool text = LoadU16(&bytes[4]) == 1;
  size_t at = 6;
  for (; at + 1 < bytes.size(); at += 2) {
    const char16_t c = LoadU16(&bytes[at]);
    if (c == 0) break;
    block.Key += c;
  }
  at = Align4(at + 2);
  const size_t value_bytes = text ? size_t{block.ValueLength} * 2 : block.ValueLength;
  if (at > bytes.size()) at = bytes.size();
  block.Value = bytes.subspan(at, std::min(value_bytes, bytes.size() - at));
  at = std::min(Align4(at + value_bytes), bytes.size());
  block.Children = bytes.subspan(at);
  return block;
}

// Ignores ASCII case only, and both keys must match in full, so "FileVersion" does not match
// "FileVersionX".
bool SameKey(const std::u16string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    const auto lower = [](char16_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (lower(a[i]) != lower(static_cast<unsigned char>(b[i]))) return false;
  }
  return i == a.size() && !b[i];
}

// Steps from block to block by each block's length rounded up to 4. A block that fails to parse,
// or a step that reaches the end, stops the search.
std::optional<Block> Child(std::span<const uint8_t> children, const char* key) {
  while (children.size() >= 6) {
    const std::optional<Block> block = ParseBlock(children);
    if (!block) return std::nullopt;
    if (SameKey(block->Key, key)) return block;
    const size_t step = Align4(LoadU16(children.data()));
    if (step >= children.size()) break;
    children = children.subspan(step);
  }
  return std::nullopt;
}

std::optional<std::span<const uint8_t>> VersionInfo(std::span<const uint8_t> file) {
  std::string why;
  const std::optional<PeImage> pe = ParsePeImage(file, &why);
  if (!pe || pe->DataDirectories.size() <= kResourceDirectory) return std::nullopt;
  const auto [rva, size] = pe->DataDirectories[kResourceDirectory];
  const std::optional<uint32_t> offset = pe->FileOffsetOf(rva, size);
  if (size == 0 || !offset) return std::nullopt;
  const std::span<const uint8_t> tree = file.subspan(*offset, size);
  std::optional<uint32_t> entry = FindEntry(tree, 0, kVersionType);
  if (!entry || !(*entry & kSubdirectoryBit)) return std::nullopt;
  std::optional<uint32_t> name = FindEntry(tree, *entry & ~kSubdirectoryBit, kVersionInfoId);
  // Prefers name id 1 and otherwise takes the first name; the first language is always taken.
  if (!name) name = FindEntry(tree, *entry & ~kSubdirectoryBit, std::nullopt);
  if (!name || !(*name & kSubdirectoryBit)) return std::nullopt;
  const std::optional<uint32_t> language = FindEntry(tree, *name & ~kSubdirectoryBit, std::nullopt);
  // The language entry must be a data entry whose 8 bytes, data RVA then size, fit inside tree.
  if (!language || (*language & kSubdirectoryBit) || uint64_t{*language} + 8 > tree.size()) {
    return std::nullopt;
  }
  const uint32_t data_rva = LoadU32(&tree[*language]);
  const uint32_t data_size = LoadU32(&tree[*language + 4]);
  const std::optional<uint32_t> data = pe->FileOffsetOf(data_rva, data_size);
  if (!data) return std::nullopt;
  return file.subspan(*data, data_size);
}

}  // namespace

std::string FileVersionText(std::span<const uint8_t> file) {
  const std::optional<std::span<const uint8_t>> info = VersionInfo(file);
  if (!info) return {};
  const std::optional<Block> root = ParseBlock(*info);
  if (!root) return {};
  uint32_t translation = kDefaultTranslation;
  if (const std::optional<Block> var = Child(root->Children, "VarFileInfo")) {
    if (const std::optional<Block> t = Child(var->Children, "Translation");
        t && t->Value.size() >= 4) {
      translation = LoadU32(t->Value.data());
    }
  }
  char table_key[9];
  // The low 16 bits are the language and the high 16 the code page, and the key puts the language
  // first, so 0x04E40409 gives "040904E4".
  snprintf(table_key, sizeof table_key, "%04X%04X", translation & 0xFFFF, translation >> 16);
  const std::optional<Block> strings = Child(root->Children, "StringFileInfo");
  if (!strings) return {};
  const std::optional<Block> table = Child(strings->Children, table_key);
  if (!table) return {};
  const std::optional<Block> value = Child(table->Children, "FileVersion");
  if (!value) return {};
  std::string text;
  // Commas become dots and whitespace is dropped, so "6, 1, 7601" becomes "6.1.7601"; the text
  // ends at the first zero.
  for (size_t at = 0; at + 1 < value->Value.size(); at += 2) {
    const char16_t c = LoadU16(&value->Value[at]);
    if (c == 0) break;
    if (c == ',') {
      text += '.';
    } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
      // As the ANSI version functions do: a character without an ANSI form becomes '?'.
      text += AnsiCharOf(c).value_or('?');
    }
  }
  return text;
}

}  // namespace qelu::pack
