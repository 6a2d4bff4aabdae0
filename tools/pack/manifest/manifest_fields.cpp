/*
 * Helpers for manifest fields that are read and written in the same forms: colours, date-times,
 * hexadecimal bits, byte-sized named values and string ids. Each reader (ReadColor, ReadDateTime,
 * ParseBitsText) accepts the text that its writer (ColorJson, DateTimeJson, BitsText) prints, so a
 * manifest printed from an installer reads back to the same values. The remaining helpers tell
 * which key holds a destination's version text, which destination kinds compare versions, and how
 * many string slots a product holds.
 */
#include "tools/pack/manifest/manifest_fields.h"

#include <algorithm>
#include <cstdio>

#include "archive/file_record.h"
#include "tools/pack/compress/compressor.h"
#include "tools/pack/manifest/default_strings.h"

namespace qelu::pack {
namespace {

constexpr NamedValue kCompressionLevels[] = {
    {static_cast<uint64_t>(CompressionLevel::kDefault), "default"},
    {static_cast<uint64_t>(CompressionLevel::kMaximum), "maximum"},
};

// False as well when the range runs past the end of the text.
bool IsDigits(const std::string& text, size_t from, size_t count) {
  if (from + count > text.size()) return false;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

int Number(const std::string& text, size_t from, size_t count) {
  // Called only after IsDigits has checked the range, so stoi always gets digits.
  return std::stoi(text.substr(from, count));
}

}  // namespace

const NameTable kCompressionLevelNames = kCompressionLevels;

const char* VersionTextKey(int32_t destination_kind) {
  switch (destination_kind) {
    // These destination kinds keep their version text under another key.
    case kDestinationInstallDir:
    case kDestinationStartupShortcut:
      return "shortcut_name";
    case kDestinationFonts:
      return "font_name";
    default:
      return "version";
  }
}

bool IsVersionCompared(int32_t destination_kind) {
  // An inclusive range, so it depends on the order of the destination kind constants.
  return destination_kind >= kDestinationSystemVersioned &&
         destination_kind <= kDestinationInstallDirVersioned;
}

uint32_t ReadColor(JsonObject& object, const char* key, uint32_t fallback) {
  const std::optional<JsonValue> value = object.Get(key);
  if (!value) return fallback;
  // A non-string becomes "", which the check below refuses.
  const std::string text = value->Value().is_string() ? value->Value().get<std::string>() : "";
  // On empty text this wraps, but the empty check below comes before any use.
  const size_t digits = text.size() - 1;
  const std::optional<uint64_t> rgb =
      !text.empty() && text[0] == '#' && (digits == 6 || digits == 8)
          ? ParseHexBits("0x" + text.substr(1))
          : std::nullopt;
  if (!rgb) value->Fail("expected a colour \"#RRGGBB\"");
  const uint32_t v = static_cast<uint32_t>(*rgb);
  // The text reads red first; a COLORREF holds red in its lowest byte.
  return (v & 0xFF000000u) | (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
}

Json ColorJson(uint32_t colorref) {
  char text[16];
  const uint32_t top = colorref >> 24;
  const uint32_t r = colorref & 0xFF, g = colorref >> 8 & 0xFF, b = colorref >> 16 & 0xFF;
  // Eight digits only when the top byte is set, which ReadColor reads back to the same value.
  if (top != 0) {
    snprintf(text, sizeof text, "#%02X%02X%02X%02X", top, r, g, b);
  } else {
    snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
  }
  return text;
}

DateTime ReadDateTime(const JsonValue& value) {
  DateTime time;
  // The array form takes any six 32-bit numbers, for values that the text forms cannot hold.
  if (value.Value().is_array()) {
    if (value.Value().size() != 6)
      value.Fail("expected six numbers: year, month, day, hour, minute, second");
    int32_t* fields[] = {&time.Year, &time.Month,  &time.Day,
                         &time.Hour, &time.Minute, &time.Second};
    size_t i = 0;
    value.ForEach([&](const JsonValue& n) {
      *fields[i++] = static_cast<int32_t>(n.Integer(INT32_MIN, INT32_MAX));
    });
    return time;
  }
  const std::string text = value.Value().is_string() ? value.Value().get<std::string>() : "";
  // "none" is the default DateTime.
  if (text == "none") return time;
  const bool date = IsDigits(text, 0, 4) && text.size() >= 10 && text[4] == '-' &&
                    IsDigits(text, 5, 2) && text[7] == '-' && IsDigits(text, 8, 2);
  const bool with_time = text.size() == 19 && text[10] == ' ' && IsDigits(text, 11, 2) &&
                         text[13] == ':' && IsDigits(text, 14, 2) && text[16] == ':' &&
                         IsDigits(text, 17, 2);
  // Exactly ten characters for a date, or nineteen with the time.
  if (!date || (text.size() != 10 && !with_time)) {
    value.Fail("expected \"YYYY-MM-DD hh:mm:ss\", \"YYYY-MM-DD\" or \"none\"");
  }
  time.Year = Number(text, 0, 4);
  time.Month = Number(text, 5, 2);
  time.Day = Number(text, 8, 2);
  // Only ranges are checked: day 1 to 31 whatever the month.
  if (time.Month < 1 || time.Month > 12 || time.Day < 1 || time.Day > 31) {
    value.Fail("not a calendar date");
  }
  // Without a time, hour, minute and second keep the DateTime defaults.
  if (with_time) {
    time.Hour = Number(text, 11, 2);
    time.Minute = Number(text, 14, 2);
    time.Second = Number(text, 17, 2);
    if (time.Hour > 23 || time.Minute > 59 || time.Second > 59) value.Fail("not a time of day");
  }
  return time;
}

Json DateTimeJson(const DateTime& t) {
  const DateTime none;
  const bool no_time = t.Hour == none.Hour && t.Minute == none.Minute && t.Second == none.Second;
  // All six fields at their defaults print as "none", which ReadDateTime reads back to the same
  // defaults.
  if (t.Year == none.Year && t.Month == none.Month && t.Day == none.Day && no_time) return "none";
  const bool date =
      t.Year >= 0 && t.Year <= 9999 && t.Month >= 1 && t.Month <= 12 && t.Day >= 1 && t.Day <= 31;
  const bool time = t.Hour >= 0 && t.Hour <= 23 && t.Minute >= 0 && t.Minute <= 59 &&
                    t.Second >= 0 && t.Second <= 59;
  char text[32];
  if (date && time) {
    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
             t.Minute, t.Second);
    return text;
  }
  // Time fields at their defaults print as the date alone, which ReadDateTime reads back to those
  // defaults; any value outside the text ranges, e.g. year 10000, falls through to the array.
  if (date && no_time) {
    snprintf(text, sizeof text, "%04d-%02d-%02d", t.Year, t.Month, t.Day);
    return text;
  }
  return Json::array({t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second});
}

uint64_t ParseBitsText(const JsonValue& value) {
  const std::optional<uint64_t> bits =
      value.Value().is_string() ? ParseHexBits(value.Value().get<std::string>()) : std::nullopt;
  if (!bits) value.Fail("expected \"0x\" and hexadecimal digits");
  return *bits;
}

std::string BitsText(uint64_t bits) {
  char text[24];
  // Upper-case digits, which ParseHexBits reads back; 0 prints as "0x0".
  snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(bits));
  return text;
}

uint8_t ReadByteNamed(JsonObject& object, const char* key, const NameTable& table,
                      uint8_t fallback) {
  const uint32_t value = object.Named(key, table, fallback);
  // A fallback is at most 255, so the key must be present here and Require gives its path for the
  // error.
  if (value > 255) object.Require(key).Fail("must be below 256");
  return static_cast<uint8_t>(value);
}

int DefaultStringCount(int highest) {
  // All default strings at least, and more when a manifest uses a higher id: highest 9999 gives
  // 10000 slots.
  return std::max(static_cast<int>(DefaultEnglishStrings().size()), highest + 1);
}

int ParseStringId(const std::string& key, const JsonValue& where) {
  // One to four digits without a leading zero, so "07" cannot name the same id as "7" and stoi
  // never overflows.
  if (key.empty() || key.size() > 4 || !IsDigits(key, 0, key.size()) ||
      (key.size() > 1 && key[0] == '0')) {
    where.Fail("a string id is a number from 0 to 9999");
  }
  return std::stoi(key);
}

}  // namespace qelu::pack
