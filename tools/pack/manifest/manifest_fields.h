#pragma once
// The value forms and defaults that reading and printing a manifest share: colours, date-times,
// flag words without names, and the keys whose meaning depends on a file's destination.
#include <cstdint>
#include <string>

#include "archive/archive_settings.h"
#include "tools/pack/manifest/json_fields.h"

namespace qelu::pack {

// Defaults of a manifest that leaves the field out.
inline constexpr uint32_t kDefaultTitleColor = 0xFFFFFF;   // white
inline constexpr uint32_t kDefaultTopColor = 0x800000;     // navy (COLORREF 0x00BBGGRR)
inline constexpr uint32_t kDefaultBottomColor = 0x000000;  // black
inline constexpr char kDefaultTitleFont[] = "Times New Roman Bold Italic";
inline constexpr uint32_t kDefaultStretchMode = 2;  // whole multiples of the picture
inline constexpr char kDefaultUninstallerName[] = "Uninstall.exe";
inline constexpr char kDefaultVolumeBaseName[] = "disk";

// Flag bits that have no name in the archive's own headers.
inline constexpr uint32_t kDeleteAtRestart = 0x2;
inline constexpr uint32_t kAssociationDefaultVerb = 0x1;
// FileAttributes that leave the written file's attributes as they are.
inline constexpr uint32_t kAttributesUnchanged = 0xFFFFFFFF;
inline constexpr char kAttributesUnchangedName[] = "unchanged";

// The key under which a flag word's bits without a name are given, as "0x..." text.
inline constexpr char kUnnamedBitsKey[] = "unnamed_bits";

// Header fields that inspect prints for information and build computes.
inline constexpr const char* kComputedHeaderKeys[] = {
    "settings_compressed_size",
    "settings_checksum",
    "stub_checksum",
    "data_end_offset",
    "file_count",
    "data_size",
    "data_checksum",
};

extern const NameTable kCompressionLevelNames;

// A file record's VersionText means a version, a font's face name or a shortcut's title,
// depending on the destination; the manifest names it accordingly.
inline constexpr const char* kVersionTextKeys[] = {"version", "font_name", "shortcut_name"};
const char* VersionTextKey(int32_t destination_kind);
// Kinds compared by version when installed: their version is read from the file when not given.
bool IsVersionCompared(int32_t destination_kind);

// "#RRGGBB" (or "#XXRRGGBB" with the COLORREF's top byte) as a COLORREF.
uint32_t ReadColor(JsonObject& object, const char* key, uint32_t fallback);
Json ColorJson(uint32_t colorref);

// "YYYY-MM-DD hh:mm:ss", "YYYY-MM-DD" (no time), "none" (no date), or the six numbers as a list.
DateTime ReadDateTime(const JsonValue& value);
Json DateTimeJson(const DateTime& time);

uint64_t ParseBitsText(const JsonValue& value);
std::string BitsText(uint64_t bits);

// A named value of at most 255.
uint8_t ReadByteNamed(JsonObject& object, const char* key, const NameTable& table,
                      uint8_t fallback);

// The string count of a table whose highest id given by the manifest is highest (-1: none):
// enough for every default text and every given one.
int DefaultStringCount(int highest);

// A string id key of "texts": decimal, 0 to 9999.
int ParseStringId(const std::string& key, const JsonValue& where);

}  // namespace qelu::pack
