/*
 * Turns a PackProduct back into a manifest JSON that ReadManifest accepts, building one section
 * per function. Stored ANSI texts become UTF-8, and enumerated values and flag bits are written by
 * name from the name tables, with plain numbers or bit text for anything unnamed; binary data goes
 * out as {"hex": ...} objects. Some parts are left out: string texts equal to the English
 * defaults, a zero volume size, a patch without its option, and all-zero reserved bytes. Files
 * take their "source" from the paths extract writes their contents to. AddHeaderFacts afterwards
 * adds computed header values to a manifest that already exists.
 */
#include <algorithm>

#include "tools/pack/installer/extract.h"
#include "tools/pack/manifest/ansi_text.h"
#include "tools/pack/manifest/bitmap_file.h"
#include "tools/pack/manifest/default_strings.h"
#include "tools/pack/manifest/manifest.h"
#include "tools/pack/manifest/manifest_fields.h"
#include "tools/pack/manifest/manifest_names.h"
#include "tools/pack/manifest/manifest_path.h"

namespace qelu::pack {
namespace {

// The length is passed so that every stored byte is converted, including any after an embedded
// zero that c_str alone would cut off.
std::string Utf8(const String& text) {
  return AnsiToUtf8(std::string(text.c_str(), static_cast<size_t>(text.Length())));
}

// Writes two lowercase digits per byte, high half first, so bytes 0x42 0x4d give "424d"; the
// result is the {"hex": ...} object that binary fields take.
Json Hex(const void* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = static_cast<const uint8_t*>(data)[i];
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return Json{{"hex", text}};
}

Json Hex(const String& bytes) { return Hex(bytes.c_str(), static_cast<size_t>(bytes.Length())); }

// An unnamed value prints as its number, so values written by other tools still survive a round
// trip.
Json Named(const NameTable& table, uint64_t value) {
  if (const char* name = NameOf(table, value)) return name;
  return value;
}

// Lists every table entry that shares any bit with bits, then adds the leftover bits no entry
// covers as BitsText; zero gives an empty array.
Json NamedBits(const NameTable& table, uint64_t bits) {
  Json names = Json::array();
  for (const NamedValue& entry : table) {
    if (bits & entry.Value) names.push_back(entry.Name);
  }
  if (const uint64_t unnamed = bits & ~NamedBitsMask(table)) names.push_back(BitsText(unnamed));
  return names;
}

Json Pages(const Vector<String>& pages) {
  Json list = Json::array();
  for (const String& page : pages) list.push_back(Utf8(page));
  return list;
}

// "master_product" appears only when its flag is set; its presence is what stands for
// kFlagMasterProduct in the manifest.
Json Product(const ArchiveSettings& s) {
  Json product = {
      {"name", Utf8(s.ProductName)},
      {"publisher", Utf8(s.Publisher)},
      {"version", Utf8(s.DisplayVersion)},
      {"registry_key", Utf8(s.ProductRegistry)},
      {"install_dir", Utf8(s.DefaultInstallDir)},
      {"shared_dir", Utf8(s.SharedDirName)},
      {"start_menu_folder", Utf8(s.ProductStartMenu)},
  };
  if (Has(s.ProductFlags, kFlagMasterProduct)) {
    product["master_product"] = Utf8(s.MasterProductName);
  }
  product["minimum_upgrade_version"] = Utf8(s.MinimumUpgradeVersion);
  product["password"] = Utf8(s.Password);
  product["excluded_systems"] = NamedBits(kSystemNames, s.ExcludedSystems);
  return product;
}

// Every named option is written as true or false. kFlagMasterProduct is kept out of the leftover
// bits because Product states it through "master_product".
Json Options(uint64_t flags) {
  Json options = Json::object();
  for (const NamedValue& option : kOptionNames) options[option.Name] = Has(flags, option.Value);
  if (const uint64_t unnamed = flags & ~(NamedBitsMask(kOptionNames) | kFlagMasterProduct)) {
    options[kUnnamedBitsKey] = BitsText(unnamed);
  }
  return options;
}

Json Background(const ArchiveSettings& s) {
  Json background = {
      {"taskbar_text", Utf8(s.TaskbarText)},
      {"title_color", ColorJson(s.TitleColor)},
      {"title_shadow", s.TitleShadow},
      {"title_position", Named(kTitlePositionNames, s.TitlePosition)},
      {"title_font", Utf8(s.TitleFont)},
      {"top_color", ColorJson(s.TopColor)},
      {"bottom_color", ColorJson(s.BottomColor)},
  };
  if (!s.BackgroundBitmap.IsEmpty()) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(s.BackgroundBitmap.c_str());
    const std::vector<uint8_t> stored(bytes, bytes + s.BackgroundBitmap.Length());
    const std::vector<uint8_t> file = FileOfPackedBitmap(stored);
    // A picture that build would refuse as a .bmp file (the installer only leaves it undrawn)
    // keeps its stored bytes.
    std::string why;
    // The stored bitmap, turned into a file and back, must give the same bytes. Otherwise the file
    // form would not reproduce what is stored, so the raw bytes go under "bitmap_data".
    if (PackedBitmapOfFile(file, &why) == stored) {
      background["bitmap"] = Hex(file.data(), file.size());
    } else {
      background["bitmap_data"] = Hex(stored.data(), stored.size());
    }
  }
  background["bitmap_size"] = s.BitmapSize;
  background["stretch"] = Named(kStretchModeNames, s.StretchMode);
  return background;
}

// The patch is written only with the uninstall option set and a nonzero offset, since the reader
// refuses a patch without that option.
Json Uninstall(const ArchiveSettings& s) {
  Json uninstall = {
      {"subdir", Utf8(s.UninstallSubdir)},    {"file_name", Utf8(s.UninstallerFileName)},
      {"key_name", Utf8(s.UninstallKeyName)}, {"file_time", DateTimeJson(s.UninstallerFileTime)},
      {"batch1", Utf8(s.UninstallBatch1)},    {"batch2", Utf8(s.UninstallBatch2)},
  };
  if (Has(s.ProductFlags, kFlagUninstall) && s.UninstallerPatchOffset != 0) {
    Json patch = Hex(s.UninstallerPatch);
    patch["offset"] = s.UninstallerPatchOffset;
    uninstall["patch"] = patch;
  }
  Json values = Json::array();
  for (const UninstallData& v : s.UninstallKeyValues) {
    values.push_back({{"name", Utf8(v.ValueName)},
                      {"type", Named(kUninstallValueTypeNames, v.ValueType)},
                      {"data", Utf8(v.ValueData)}});
  }
  uninstall["values"] = values;
  return uninstall;
}

Json Shortcuts(const ArchiveSettings& s) {
  Json shortcuts = {{"users", Named(kShortcutModeNames, s.ShortcutMode)},
                    {"desktop_folder", Utf8(s.DesktopFolderName)}};
  if (!s.DesktopFolderIcon.IsEmpty()) shortcuts["desktop_folder_icon"] = Hex(s.DesktopFolderIcon);
  Json list = Json::array();
  for (const ShortcutSpec& spec : s.ShortcutSpecs) {
    list.push_back({{"target", Utf8(spec.Target)},
                    {"name", Utf8(spec.Name)},
                    {"icon", Utf8(spec.Icon)},
                    {"arguments", Utf8(spec.Arguments)},
                    {"working_dir", Utf8(spec.WorkingDir)},
                    {"desktop", spec.OnDesktop},
                    {"start_menu", spec.InStartMenu},
                    {"startup", spec.InStartup},
                    {"keep_on_uninstall", spec.KeepOnUninstall}});
  }
  shortcuts["list"] = list;
  return shortcuts;
}

// Condition is cast to uint8_t before the lookup, so -1 prints as 255; of DeletionOptions, only
// kDeleteAtRestart is written.
Json Deletions(const ArchiveSettings& s) {
  Json list = Json::array();
  for (const FileDeletion& d : s.DeletionSpecs) {
    list.push_back(
        {{"files", Utf8(d.Specification)},
         {"condition", Named(kDeletionConditionNames, static_cast<uint8_t>(d.Condition))},
         {"value", Utf8(d.ConditionValue)},
         {"delete_at_restart", (d.DeletionOptions & kDeleteAtRestart) != 0}});
  }
  return list;
}

Json Associations(const ArchiveSettings& s) {
  Json list = Json::array();
  for (const FileAssociation& a : s.FileAssociations) {
    list.push_back({{"extension", Utf8(a.Extension)},
                    {"type_name", Utf8(a.TypeName)},
                    {"type_description", Utf8(a.TypeDescription)},
                    {"verb", Utf8(a.Verb)},
                    {"verb_text", Utf8(a.VerbText)},
                    {"command", Utf8(a.Command)},
                    {"language", Utf8(a.AssociationLanguage)},
                    {"icon", Utf8(a.IconPath)},
                    {"default_verb", (a.AssociationOptions & kAssociationDefaultVerb) != 0}});
  }
  return list;
}

// Only the texts that differ from the defaults that build fills in.
Json Strings(const StringTable& table) {
  const std::vector<std::string>& defaults = DefaultEnglishStrings();
  const int n = table.LanguageNames.Count();
  Json languages = Json::array();
  int highest = -1;
  for (int j = 0; j < n; ++j) {
    Json texts = Json::object();
    for (int id = 0; id < table.StringCount; ++id) {
      // Texts keeps all languages of one id together, so the text of that id for language j sits
      // at id * n + j.
      const String& text = table.Texts[id * n + j];
      // Ids past the defaults compare against an empty text, so an empty extra id is left out.
      const std::string fallback = id < static_cast<int>(defaults.size()) ? defaults[id] : "";
      if (std::string(text.c_str(), static_cast<size_t>(text.Length())) != fallback) {
        texts[std::to_string(id)] = Utf8(text);
        highest = std::max(highest, id);
      }
    }
    Json language = {{"name", Utf8(table.LanguageNames[j])}};
    if (!texts.empty()) language["texts"] = texts;
    languages.push_back(language);
  }
  Json strings = {{"languages", languages}};
  // highest stays -1 when every text matches its default. "count" goes out only when StringCount
  // differs from what DefaultStringCount gives for the highest written id.
  if (table.StringCount != DefaultStringCount(highest)) strings["count"] = table.StringCount;
  return strings;
}

Json Data(const PackProduct& product) {
  const ArchiveSettings& s = product.Settings;
  Json data = {
      {"compression_level", Named(kCompressionLevelNames, static_cast<uint64_t>(product.Level))},
      {"read_from_file", s.ReadDataFromFile != 0},
      {"volume_base_name", Utf8(s.VolumeBaseName)},
      {"volume_id", s.VolumeId}};
  // A zero or negative volume size is left out.
  if (product.VolumeSize > 0) data["volume_size"] = product.VolumeSize;
  return data;
}

// source: where extract writes the file's content.
Json File(const PackFile& file, const std::optional<std::filesystem::path>& extracted) {
  const FileRecord& r = file.Record;
  // Without an extract path, the source falls back to the packed name with backslashes turned into
  // slashes.
  std::string source = Utf8(r.FileName);
  std::replace(source.begin(), source.end(), '\\', '/');
  if (extracted) source = Utf8GenericName(*extracted);
  Json entry = {
      {"source", source},
      {"name", Utf8(r.FileName)},
      {"destination", Named(kDestinationNames, static_cast<uint32_t>(r.DestinationKind))},
      {"install", Named(kInstallConditionNames, r.FileFlags & kFileConditionMask)},
      {"desktop_shortcut", (r.FileFlags & kFileDesktopShortcut) != 0},
      {"start_menu_shortcut", (r.FileFlags & kFileStartMenuShortcut) != 0},
      {"permanent", (r.FileFlags & kFilePermanent) != 0},
      {"to_uninstall_dir", (r.FileFlags & kFileToUninstallDir) != 0},
      {"attributes", r.FileAttributes == kAttributesUnchanged
                         ? Json(kAttributesUnchangedName)
                         : NamedBits(kAttributeNames, r.FileAttributes)},
      {"time", DateTimeJson(r.FileTime)},
      {VersionTextKey(r.DestinationKind), Utf8(r.VersionText)},
  };
  // shortcut_icon is written only when the file has a desktop or start menu shortcut.
  if (r.FileFlags & (kFileDesktopShortcut | kFileStartMenuShortcut)) {
    entry["shortcut_icon"] = Utf8(r.ShortcutIcon);
  }
  entry["shortcut_arguments"] = Utf8(r.ShortcutArguments);
  entry["shortcut_working_dir"] = Utf8(r.ShortcutWorkingDir);
  entry["install_as"] = Utf8(r.DestinationOverride);
  return entry;
}

bool IsZero(const uint8_t* bytes, size_t size) {
  return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

}  // namespace

Json WriteManifest(const PackProduct& product) {
  const ArchiveSettings& s = product.Settings;
  Json manifest = Json::object();
  // format_version is the only header value here; AddHeaderFacts adds the computed ones beside it.
  manifest["header"] = {{"format_version", product.FormatVersion}};
  manifest["product"] = Product(s);
  manifest["options"] = Options(s.ProductFlags);
  manifest["background"] = Background(s);
  manifest["progress"] = {{"position", Named(kProgressPositionNames, s.ProgressPosition)},
                          {"step_delay", s.StepDelay}};
  manifest["license"] = Pages(s.LicenseTexts);
  manifest["readme"] = Pages(s.ReadmeTexts);
  manifest["batches"] = {{"pre_install", Utf8(s.PreInstallBatch)},
                         {"post_install", Utf8(s.PostInstallBatch)},
                         {"exit", Utf8(s.ExitBatch)}};
  manifest["uninstall"] = Uninstall(s);
  manifest["shortcuts"] = Shortcuts(s);
  manifest["deletions"] = Deletions(s);
  manifest["associations"] = Associations(s);
  manifest["strings"] = Strings(s.Strings);
  manifest["data"] = Data(product);
  // Reserved bytes are written only when at least one of them is nonzero.
  if (!IsZero(s.UnusedBytes, sizeof s.UnusedBytes)) {
    manifest["reserved"] = Hex(s.UnusedBytes, sizeof s.UnusedBytes);
  }
  Json files = Json::array();
  // Holds one optional path per file, read by the same index as product.Files; an empty entry
  // keeps the name-based source.
  const std::vector<std::optional<std::filesystem::path>> extracted = ExtractPaths(product.Files);
  for (size_t i = 0; i < product.Files.size(); ++i) {
    files.push_back(File(product.Files[i], extracted[i]));
  }
  manifest["files"] = files;
  return manifest;
}

}  // namespace qelu::pack

namespace qelu::pack {

// Writes the header's computed values under manifest["header"], next to format_version. values
// must list them in the order of kComputedHeaderKeys, and the static_assert stops the build if the
// two counts differ.
void AddHeaderFacts(Json& manifest, const ArchiveHeader& h) {
  const int64_t values[] = {h.SettingsCompressedSize,
                            h.SettingsChecksum,
                            h.StubChecksum,
                            h.DataEndOffset,
                            h.FileCount,
                            h.DataSize,
                            h.DataChecksum};
  static_assert(std::size(values) == std::size(kComputedHeaderKeys));
  for (size_t i = 0; i < std::size(values); ++i)
    manifest["header"][kComputedHeaderKeys[i]] = values[i];
}

}  // namespace qelu::pack
