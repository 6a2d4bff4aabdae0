/*
 * Implements the manifest readers. JsonValue turns one JSON value into a typed field and throws
 * ManifestError prefixed with its path when the value does not fit. JsonObject hands out its
 * members through Get, which records each key it is asked for, so a Finish called after all reads
 * (or Ignore calls) refuses the keys nobody took. Paths grow as readers descend: Get and Object
 * append ".key", ForEach appends "[i]", giving messages such as "$.files[2].source: ...". Readers
 * keep pointers into the parsed Json, which must outlive them.
 */
#include "tools/pack/manifest/json_fields.h"

#include "tools/pack/installer/file_bytes.h"
#include "tools/pack/manifest/ansi_text.h"
#include "tools/pack/manifest/manifest_path.h"

namespace qelu::pack {

std::optional<uint64_t> ParseHexBits(const std::string& text) {
  // At most 16 digits after "0x", so shifting in four bits per digit never overflows 64 bits; e.g.
  // "0x1F" gives 1, then 0x1F = 31. Only a lower-case "0x" is accepted.
  if (text.size() < 3 || text.compare(0, 2, "0x") != 0 || text.size() > 18) return std::nullopt;
  uint64_t value = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<uint64_t>(digit);
  }
  return value;
}

std::string JsonPath(const std::string& parent, const std::string& key) {
  return parent + "." + key;
}
std::string JsonPath(const std::string& parent, size_t index) {
  return parent + "[" + std::to_string(index) + "]";
}

void JsonValue::Fail(const std::string& message) const { throw ManifestError(path_, message); }

std::string JsonValue::Text() const {
  // A JSON string is UTF-8; archive texts are stored in code page 1252.
  if (!value_->is_string()) Fail("expected a text");
  const std::optional<std::string> ansi = Utf8ToAnsi(value_->get<std::string>());
  if (!ansi) Fail("the text holds a NUL or a character that Windows ANSI (code page 1252) lacks");
  return *ansi;
}

bool JsonValue::Bool() const {
  if (!value_->is_boolean()) Fail("expected true or false");
  return value_->get<bool>();
}

int64_t JsonValue::Integer(int64_t min, int64_t max) const {
  if (!value_->is_number_integer()) Fail("expected a whole number");
  // An unsigned value above max is refused before get<int64_t>, which would turn e.g. 2^64 - 1
  // into -1 and let it pass a negative min.
  if (value_->is_number_unsigned() && value_->get<uint64_t>() > static_cast<uint64_t>(max)) {
    Fail("must be from " + std::to_string(min) + " to " + std::to_string(max));
  }
  const int64_t n = value_->get<int64_t>();
  if (n < min || n > max) {
    Fail("must be from " + std::to_string(min) + " to " + std::to_string(max));
  }
  return n;
}

uint32_t JsonValue::Named(const NameTable& table) const {
  if (value_->is_string()) {
    const std::string name = value_->get<std::string>();
    if (const std::optional<uint64_t> v = ValueOf(table, name)) return static_cast<uint32_t>(*v);
    std::string known;
    // Lists the table's names, joined by ", ", in the error.
    for (const NamedValue& entry : table)
      known += std::string(known.empty() ? "" : ", ") + entry.Name;
    Fail("unknown value \"" + name + "\" (one of: " + known + ")");
  }
  if (value_->is_number_integer()) {
    const uint32_t n = static_cast<uint32_t>(Integer(0, 0xFFFFFFFF));
    // A number is accepted only when the table has no name for it; a named value must be written
    // by name.
    if (const char* name = NameOf(table, n)) Fail(std::string("write \"") + name + "\" by name");
    return n;
  }
  // Fail never returns, so every path out of this method returns a value or throws.
  Fail("expected a name");
}

uint32_t JsonValue::NamedBits(const NameTable& table) const {
  if (!value_->is_array()) Fail("expected a list of names");
  uint32_t bits = 0;
  ForEach([&](const JsonValue& element) {
    if (!element.Value().is_string()) element.Fail("expected a name");
    const std::string text = element.Value().get<std::string>();
    if (const std::optional<uint64_t> bit = ValueOf(table, text)) {
      bits |= static_cast<uint32_t>(*bit);
      return;
    }
    // Bits without a name, as inspect prints those of archives made elsewhere.
    const std::optional<uint64_t> extra = ParseHexBits(text);
    // An extra value must fit 32 bits and share no bit with the mask NamedBitsMask gives for the
    // table, so a named bit is always written by name.
    if (!extra || (*extra & NamedBitsMask(table)) != 0 || *extra > 0xFFFFFFFF) {
      element.Fail("unknown name \"" + text + "\"");
    }
    bits |= static_cast<uint32_t>(*extra);
  });
  return bits;
}

std::filesystem::path JsonValue::FilePath(const std::filesystem::path& base) const {
  // An empty string is refused here rather than becoming base itself.
  if (!value_->is_string() || value_->get<std::string>().empty()) Fail("expected a file path");
  const std::filesystem::path path = PathFromManifest(value_->get<std::string>());
  return path.is_absolute() ? path : base / path;
}

std::vector<uint8_t> JsonValue::FileContent(const std::filesystem::path& base) const {
  return ContentOf(FilePath(base));
}

std::vector<uint8_t> JsonValue::ContentOf(const std::filesystem::path& path) const {
  try {
    return ReadFileBytes(path);
  } catch (const PackError& e) {
    // A read failure becomes a ManifestError at this value's path.
    Fail(e.what());
  }
}

std::vector<uint8_t> JsonValue::Bytes(const std::filesystem::path& base) const {
  // The value must be an object; Finish refuses any key besides "file" and "hex".
  JsonObject object(*this);
  std::vector<uint8_t> bytes = object.Bytes(base);
  object.Finish();
  return bytes;
}

void JsonValue::ForEach(const std::function<void(const JsonValue&)>& visit) const {
  if (!value_->is_array()) Fail("expected a list");
  // Each element gets its index appended, e.g. "$.files" gives "$.files[0]".
  for (size_t i = 0; i < value_->size(); ++i) visit(JsonValue((*value_)[i], JsonPath(path_, i)));
}

JsonObject::JsonObject(const JsonValue& value) : value_(value) {
  if (!value.Value().is_object()) value.Fail("expected an object");
}

// Has does not mark the key as taken, and counts a null member as absent.
bool JsonObject::Has(const std::string& key) const {
  const auto it = value_.Value().find(key);
  return it != value_.Value().end() && !it->is_null();
}

std::optional<JsonValue> JsonObject::Get(const std::string& key) {
  // The key is marked taken even when absent or null, so a null member of a known key passes
  // Finish.
  taken_.insert(key);
  const auto it = value_.Value().find(key);
  if (it == value_.Value().end() || it->is_null()) return std::nullopt;
  return JsonValue(*it, JsonPath(value_.Path(), key));
}

JsonValue JsonObject::Require(const std::string& key) {
  std::optional<JsonValue> value = Get(key);
  if (!value) throw ManifestError(JsonPath(value_.Path(), key), "is required");
  return *value;
}

JsonObject JsonObject::Object(const std::string& key) {
  // Static, because JsonValue keeps a pointer to its Json, which must outlive the returned object.
  static const Json kEmpty = Json::object();
  const std::optional<JsonValue> value = Get(key);
  return JsonObject(value ? *value : JsonValue(kEmpty, JsonPath(value_.Path(), key)));
}

std::string JsonObject::Text(const std::string& key, const std::string& fallback) {
  const std::optional<JsonValue> value = Get(key);
  return value ? value->Text() : fallback;
}

bool JsonObject::Bool(const std::string& key, bool fallback) {
  const std::optional<JsonValue> value = Get(key);
  return value ? value->Bool() : fallback;
}

int64_t JsonObject::Integer(const std::string& key, int64_t min, int64_t max, int64_t fallback) {
  const std::optional<JsonValue> value = Get(key);
  return value ? value->Integer(min, max) : fallback;
}

uint32_t JsonObject::Named(const std::string& key, const NameTable& table, uint32_t fallback) {
  const std::optional<JsonValue> value = Get(key);
  return value ? value->Named(table) : fallback;
}

std::vector<uint8_t> JsonObject::Bytes(const std::filesystem::path& base) {
  std::vector<uint8_t> bytes;
  if (std::optional<JsonValue> file = Get("file")) {
    bytes = file->FileContent(base);
    // When both keys are present, Require gives the "hex" value so the error names its path.
    if (Has("hex")) Require("hex").Fail("give either \"file\" or \"hex\"");
  } else if (std::optional<JsonValue> hex = Get("hex")) {
    if (!hex->Value().is_string()) hex->Fail("expected hexadecimal digits");
    const std::string digits = hex->Value().get<std::string>();
    if (digits.size() % 2 != 0) hex->Fail("expected pairs of hexadecimal digits");
    for (size_t i = 0; i < digits.size(); i += 2) {
      // Each pair of digits is parsed as "0x" plus the pair, e.g. "ff00" gives 0xFF then 0x00.
      const std::optional<uint64_t> byte = ParseHexBits("0x" + digits.substr(i, 2));
      if (!byte) hex->Fail("expected hexadecimal digits");
      bytes.push_back(static_cast<uint8_t>(*byte));
    }
  } else {
    // Neither key present: the error names the object itself.
    value_.Fail("expected \"file\" (a path) or \"hex\" (digits)");
  }
  return bytes;
}

void JsonObject::Finish() const {
  // Ordered JSON keeps the manifest's key order, so the first unknown key in the text is the one
  // reported.
  for (auto it = value_.Value().begin(); it != value_.Value().end(); ++it) {
    if (!taken_.count(it.key())) {
      throw ManifestError(JsonPath(value_.Path(), it.key()), "unknown field");
    }
  }
}

}  // namespace qelu::pack
