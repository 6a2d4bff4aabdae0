#pragma once
// Reading a manifest: every value is taken through a reader that knows its JSON path, so each
// error names the field ("$.files[2].destination: ..."), and every object refuses keys it does not
// know, so a misspelt option is an error rather than silently ignored.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/pack/manifest/name_table.h"
#include "tools/pack/pack_error.h"

namespace qelu::pack {

using Json = nlohmann::ordered_json;

class ManifestError : public PackError {
 public:
  ManifestError(const std::string& path, const std::string& message)
      : PackError(path + ": " + message) {}
};

// A value with its path.
class JsonValue {
 public:
  JsonValue(const Json& value, std::string path) : value_(&value), path_(std::move(path)) {}
  const Json& Value() const { return *value_; }
  const std::string& Path() const { return path_; }
  [[noreturn]] void Fail(const std::string& message) const;

  // An archive text: a JSON string converted to ANSI bytes.
  std::string Text() const;
  bool Bool() const;
  int64_t Integer(int64_t min, int64_t max) const;
  // A name of the table, or a number for a value the table does not name.
  uint32_t Named(const NameTable& table) const;
  // An array of names of the table; bits without a name as "0x..." texts.
  uint32_t NamedBits(const NameTable& table) const;
  // Bytes given as {"file": path} (relative to base) or {"hex": "..."}.
  std::vector<uint8_t> Bytes(const std::filesystem::path& base) const;
  // A path on disk, relative paths taken from base.
  std::filesystem::path FilePath(const std::filesystem::path& base) const;
  // The content of the file at that path.
  std::vector<uint8_t> FileContent(const std::filesystem::path& base) const;
  // The content of a file this value named, a read error failing at this value's path.
  std::vector<uint8_t> ContentOf(const std::filesystem::path& path) const;
  // Each element of an array, with its path.
  void ForEach(const std::function<void(const JsonValue&)>& visit) const;

 private:
  const Json* value_;
  std::string path_;
};

// An object whose keys are taken one by one; Finish() refuses the ones nobody took.
class JsonObject {
 public:
  explicit JsonObject(const JsonValue& value);
  JsonObject(const Json& value, std::string path) : JsonObject(JsonValue(value, std::move(path))) {}

  const std::string& Path() const { return value_.Path(); }
  bool Has(const std::string& key) const;
  // The member, when present and not null.
  std::optional<JsonValue> Get(const std::string& key);
  JsonValue Require(const std::string& key);
  // The member object; an empty one when the key is absent.
  JsonObject Object(const std::string& key);
  std::string Text(const std::string& key, const std::string& fallback = {});
  bool Bool(const std::string& key, bool fallback);
  int64_t Integer(const std::string& key, int64_t min, int64_t max, int64_t fallback);
  uint32_t Named(const std::string& key, const NameTable& table, uint32_t fallback);
  // The bytes of {"file": path} or {"hex": digits} among this object's keys.
  std::vector<uint8_t> Bytes(const std::filesystem::path& base);
  // Keys that are read elsewhere or only informational.
  void Ignore(const std::string& key) { taken_.insert(key); }
  // Refuses every key that was not taken.
  void Finish() const;

 private:
  JsonValue value_;
  std::set<std::string> taken_;
};

// "0x" and 1 to 16 hexadecimal digits.
std::optional<uint64_t> ParseHexBits(const std::string& text);

// "$.files" + "[2]", "$" + ".name"
std::string JsonPath(const std::string& parent, const std::string& key);
std::string JsonPath(const std::string& parent, size_t index);

}  // namespace qelu::pack
