/*
 * Turns a parsed JSON manifest into a PackProduct, which holds the archive settings, the
 * compression and volume choices, and the files to pack. ReadManifest reads the sections in a
 * fixed order. Each helper opens its section as a JsonObject, reads its keys with defaults, and
 * then calls Finish on it. The order matters: the taskbar text defaults to the product name, the
 * bitmap option defaults from the background, and the uninstaller patch needs the uninstall
 * option. Errors are reported through Fail on the JSON value at fault, and relative paths resolve
 * against the manifest's folder.
 */
#include <algorithm>

#include "archive/archive_codes.h"
#include "tools/pack/installer/file_bytes.h"
#include "tools/pack/manifest/ansi_text.h"
#include "tools/pack/manifest/bitmap_file.h"
#include "tools/pack/manifest/default_strings.h"
#include "tools/pack/manifest/file_sources.h"
#include "tools/pack/manifest/manifest.h"
#include "tools/pack/manifest/manifest_fields.h"
#include "tools/pack/manifest/manifest_names.h"
#include "tools/pack/manifest/manifest_path.h"
#include "tools/pack/manifest/target_name.h"
#include "tools/pack/manifest/version_resource.h"
#include "tools/pack/system_services.h"

namespace qelu::pack {
namespace {

// Copies the bytes unchanged into the archive's String type; no text conversion happens here.
String ToString(const std::string& bytes) {
  return String(bytes.data(), static_cast<int>(bytes.size()));
}

// The same copy for binary content such as bitmaps, icons and patches, which may hold zero bytes.
String Blob(const std::vector<uint8_t>& bytes) {
  return String(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Multi-line texts that the installer shows in edit controls need CR LF line ends.
String DisplayText(const std::string& ansi) {
  String text = ToString(ansi);
  text.NormaliseLineEndings();
  return text;
}

// The file's last write time as the packing machine's local time, which is how the installer
// compares and sets file times.
DateTime ModificationTime(const JsonValue& where, const std::filesystem::path& path) {
  // LocalWriteTime gives no value when the time stamp cannot be read, and the error is then
  // reported at the entry's source.
  const std::optional<DateTime> time = LocalWriteTime(path);
  if (!time) where.Fail("cannot read the time stamp of " + Utf8Name(path));
  return *time;
}

// A text given in place, or {"file": path} with UTF-8 content (a byte order mark is dropped).
String PageText(const JsonValue& value, const std::filesystem::path& base) {
  // A string is the text itself. Anything else is read as a file through Bytes.
  if (value.Value().is_string()) return DisplayText(value.Text());
  const std::vector<uint8_t> bytes = value.Bytes(base);
  // EF BB BF is the UTF-8 byte order mark. A file of 8 bytes that begins with it keeps bytes 3 to
  // 7.
  const size_t bom =
      bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  const Json text = std::string(bytes.begin() + bom, bytes.end());
  // The content is wrapped in a JsonValue at the manifest's path, so Text() converts it and places
  // errors just as it does for a text given in place.
  return DisplayText(JsonValue(text, value.Path()).Text());
}

Vector<String> Pages(JsonObject& object, const char* key, const std::filesystem::path& base) {
  Vector<String> pages;
  if (std::optional<JsonValue> list = object.Get(key)) {
    list->ForEach([&](const JsonValue& page) { pages.Add(PageText(page, base)); });
    // The count is checked only after every page has been read, so a list that is too long still
    // reads all of its files before it fails.
    if (list->Value().size() > kMaxTextPages) list->Fail("at most 20 texts");
  }
  return pages;
}

uint64_t ReadOptions(JsonObject& manifest, bool has_bitmap) {
  JsonObject options = manifest.Object("options");
  uint64_t flags = 0;
  for (const NamedValue& option : kOptionNames) {
    // An option left out of the manifest is off. The exceptions are compressed data, which is on,
    // and the background bitmap option, which is on exactly when a bitmap was given.
    bool fallback = option.Value == kFlagCompressedData ||
                    (option.Value == kFlagBackgroundBitmap && has_bitmap);
    if (options.Bool(option.Name, fallback)) flags |= option.Value;
  }
  if (std::optional<JsonValue> unnamed = options.Get(kUnnamedBitsKey)) {
    const uint64_t bits = ParseBitsText(*unnamed);
    // Unnamed bits may not repeat a named option or the master product bit, since those are set
    // only through their own keys. A named bit given here is rejected even if it is also set by
    // name.
    if (bits & (NamedBitsMask(kOptionNames) | kFlagMasterProduct)) {
      unnamed->Fail("holds bits that have names");
    }
    flags |= bits;
  }
  options.Finish();
  return flags;
}

void ReadProduct(JsonObject& manifest, ArchiveSettings& s) {
  JsonObject product(manifest.Require("product"));
  s.ProductName = ToString(product.Text("name"));
  // Text("name") has already defaulted a missing name to empty, so Require is used here to point
  // the error at the key.
  if (s.ProductName.IsEmpty()) product.Require("name").Fail("must not be empty");
  s.Publisher = ToString(product.Text("publisher"));
  s.DisplayVersion = ToString(product.Text("version"));
  s.ProductRegistry = ToString(product.Text("registry_key"));
  s.DefaultInstallDir = ToString(product.Text("install_dir"));
  s.SharedDirName = ToString(product.Text("shared_dir"));
  s.ProductStartMenu = ToString(product.Text("start_menu_folder"));
  s.MinimumUpgradeVersion = ToString(product.Text("minimum_upgrade_version"));
  s.Password = ToString(product.Text("password"));
  if (std::optional<JsonValue> master = product.Get("master_product")) {
    // The key's presence alone sets the flag, even when its text is empty.
    s.ProductFlags |= kFlagMasterProduct;
    s.MasterProductName = ToString(master->Text());
  }
  if (std::optional<JsonValue> systems = product.Get("excluded_systems")) {
    s.ExcludedSystems = systems->NamedBits(kSystemNames);
  }
  product.Finish();
}

void ReadBackground(JsonObject& manifest, const std::filesystem::path& base, ArchiveSettings& s) {
  JsonObject background = manifest.Object("background");
  s.TaskbarText =
      background.Has("taskbar_text") ? ToString(background.Text("taskbar_text")) : s.ProductName;
  s.TitleColor = ReadColor(background, "title_color", kDefaultTitleColor);
  s.TitleShadow = static_cast<uint8_t>(background.Integer("title_shadow", 0, 255, 1));
  s.TitlePosition = ReadByteNamed(background, "title_position", kTitlePositionNames, 1);
  s.TitleFont = ToString(background.Text("title_font", kDefaultTitleFont));
  s.TopColor = ReadColor(background, "top_color", kDefaultTopColor);
  s.BottomColor = ReadColor(background, "bottom_color", kDefaultBottomColor);
  if (std::optional<JsonValue> bitmap = background.Get("bitmap")) {
    std::string why;
    const std::optional<std::vector<uint8_t>> packed =
        PackedBitmapOfFile(bitmap->Bytes(base), &why);
    // PackedBitmapOfFile gives no value for a file it cannot use, and sets why to the reason that
    // Fail reports.
    if (!packed) bitmap->Fail(why);
    s.BackgroundBitmap = Blob(*packed);
  }
  // The picture as an installer made elsewhere stores it, when no .bmp file gives those bytes.
  if (std::optional<JsonValue> stored = background.Get("bitmap_data")) {
    // The check runs only when "bitmap_data" is present, and it is placed after "bitmap" so that
    // it can see whether "bitmap" already filled the field.
    if (!s.BackgroundBitmap.IsEmpty()) stored->Fail("give \"bitmap\" or \"bitmap_data\", not both");
    s.BackgroundBitmap = Blob(stored->Bytes(base));
  }
  const bool has_bitmap = !s.BackgroundBitmap.IsEmpty();
  s.BitmapSize = static_cast<uint32_t>(
      background.Integer("bitmap_size", 0, kMaxBitmapSize, has_bitmap ? kMaxBitmapSize : 0));
  s.StretchMode = background.Named("stretch", kStretchModeNames, kDefaultStretchMode);
  background.Finish();
}

// Each element of the list under key, an object read by read; at most max of them.
template <class T, class Read>
void ReadList(JsonObject& parent, const char* key, size_t max, Vector<T>& list, Read read) {
  // A missing key leaves the list as it was. Each element is read as an object and finished on its
  // own.
  const std::optional<JsonValue> value = parent.Get(key);
  if (!value) return;
  value->ForEach([&](const JsonValue& element) {
    JsonObject entry(element);
    list.Add(read(entry));
    entry.Finish();
  });
  // As with the text pages, the limit is checked after every entry has been read and added.
  if (value->Value().size() > max) value->Fail("at most " + std::to_string(max) + " entries");
}

UninstallData ReadUninstallValue(JsonObject& entry) {
  UninstallData data;
  data.ValueName = ToString(entry.Require("name").Text());
  // Type 1 is "string" in kUninstallValueTypeNames.
  data.ValueType = ReadByteNamed(entry, "type", kUninstallValueTypeNames, 1);
  data.ValueData = ToString(entry.Text("data"));
  return data;
}

ShortcutSpec ReadShortcut(JsonObject& entry) {
  ShortcutSpec spec;
  spec.Target = ToString(entry.Require("target").Text());
  spec.Name = ToString(entry.Text("name"));
  spec.Icon = ToString(entry.Text("icon"));
  spec.Arguments = ToString(entry.Text("arguments"));
  spec.WorkingDir = ToString(entry.Text("working_dir"));
  spec.OnDesktop = entry.Bool("desktop", false);
  spec.InStartMenu = entry.Bool("start_menu", false);
  spec.InStartup = entry.Bool("startup", false);
  spec.KeepOnUninstall = entry.Bool("keep_on_uninstall", false);
  // Always set for shortcuts from a manifest; no key controls it.
  spec.ExpandTarget = true;
  return spec;
}

FileDeletion ReadDeletion(JsonObject& entry) {
  FileDeletion deletion;
  deletion.Specification = ToString(entry.Require("files").Text());
  // kDeletionListEnd is the text that ends the deletion list in the archive, so an entry holding
  // it would cut the list short there.
  if (deletion.Specification == kDeletionListEnd) {
    entry.Require("files").Fail("this text ends the list in the archive");
  }
  deletion.Condition =
      static_cast<int8_t>(ReadByteNamed(entry, "condition", kDeletionConditionNames, 0));
  deletion.ConditionValue = ToString(entry.Text("value"));
  // No name in the archive's headers covers this bit; kDeleteAtRestart supplies it.
  if (entry.Bool("delete_at_restart", false)) deletion.DeletionOptions |= kDeleteAtRestart;
  return deletion;
}

FileAssociation ReadAssociation(JsonObject& entry) {
  FileAssociation a;
  a.Extension = ToString(entry.Require("extension").Text());
  a.TypeName = ToString(entry.Text("type_name"));
  a.TypeDescription = ToString(entry.Text("type_description"));
  a.Verb = ToString(entry.Text("verb"));
  a.VerbText = ToString(entry.Text("verb_text"));
  a.Command = ToString(entry.Text("command"));
  a.AssociationLanguage = ToString(entry.Text("language"));
  a.IconPath = ToString(entry.Text("icon"));
  if (entry.Bool("default_verb", false)) a.AssociationOptions |= kAssociationDefaultVerb;
  return a;
}

void ReadUninstall(JsonObject& manifest, const std::filesystem::path& base, ArchiveSettings& s) {
  JsonObject uninstall = manifest.Object("uninstall");
  s.UninstallSubdir = ToString(uninstall.Text("subdir"));
  s.UninstallerFileName = ToString(uninstall.Text("file_name", kDefaultUninstallerName));
  s.UninstallKeyName = ToString(uninstall.Text("key_name"));
  if (std::optional<JsonValue> time = uninstall.Get("file_time")) {
    s.UninstallerFileTime = ReadDateTime(*time);
  }
  s.UninstallBatch1 = ToString(uninstall.Text("batch1"));
  s.UninstallBatch2 = ToString(uninstall.Text("batch2"));
  if (std::optional<JsonValue> patch = uninstall.Get("patch")) {
    // ReadManifest reads the options before this section, so the uninstall flag is already known
    // here.
    if (!Has(s.ProductFlags, kFlagUninstall)) patch->Fail("needs the option \"uninstall\"");
    JsonObject fields(*patch);
    s.UninstallerPatchOffset =
        static_cast<uint32_t>(fields.Require("offset").Integer(1, INT32_MAX));
    s.UninstallerPatch = Blob(fields.Bytes(base));
    fields.Finish();
    s.UninstallerPatchLength = static_cast<uint32_t>(s.UninstallerPatch.Length());
  }
  ReadList(uninstall, "values", kMaxListEntries, s.UninstallKeyValues, ReadUninstallValue);
  uninstall.Finish();
}

void ReadShortcuts(JsonObject& manifest, const std::filesystem::path& base, ArchiveSettings& s) {
  JsonObject shortcuts = manifest.Object("shortcuts");
  // The fallback 0 is "current_user".
  s.ShortcutMode = ReadByteNamed(shortcuts, "users", kShortcutModeNames, 0);
  s.DesktopFolderName = ToString(shortcuts.Text("desktop_folder"));
  if (std::optional<JsonValue> icon = shortcuts.Get("desktop_folder_icon")) {
    s.DesktopFolderIcon = Blob(icon->Bytes(base));
  }
  ReadList(shortcuts, "list", kMaxListEntries, s.ShortcutSpecs, ReadShortcut);
  shortcuts.Finish();
}

void ReadProgress(JsonObject& manifest, ArchiveSettings& s) {
  JsonObject progress = manifest.Object("progress");
  s.ProgressPosition = progress.Named("position", kProgressPositionNames, 0);
  // The fallback 0 is outside nothing: it is the lower end of the accepted range, up to
  // kMaxStepDelay.
  s.StepDelay = static_cast<uint16_t>(progress.Integer("step_delay", 0, kMaxStepDelay, 0));
  progress.Finish();
}

void ReadBatches(JsonObject& manifest, ArchiveSettings& s) {
  JsonObject batches = manifest.Object("batches");
  s.PreInstallBatch = ToString(batches.Text("pre_install"));
  s.PostInstallBatch = ToString(batches.Text("post_install"));
  s.ExitBatch = ToString(batches.Text("exit"));
  batches.Finish();
}

// Builds the string table from the default English texts, overridden by each language's given
// texts. The texts are stored interleaved by language: the text with a given id for language j
// sits at index id * n + j. With 2 languages and a count of 3 there are 6 texts, and id 1 of the
// second language is at index 3.
void ReadStrings(JsonObject& manifest, ArchiveSettings& s) {
  JsonObject strings = manifest.Object("strings");
  const std::vector<std::string>& defaults = DefaultEnglishStrings();
  struct Language {
    std::string Name;
    std::vector<std::pair<int, std::string>> Texts;
  };
  std::vector<Language> languages;
  // Stays -1 when no language gives any text, which DefaultStringCount takes to mean that none was
  // given.
  int highest = -1;  // the highest id the manifest gives a text for
  if (std::optional<JsonValue> list = strings.Get("languages")) {
    list->ForEach([&](const JsonValue& element) {
      JsonObject entry(element);
      Language language{entry.Require("name").Text(), {}};
      if (std::optional<JsonValue> texts = entry.Get("texts")) {
        JsonObject by_id(*texts);
        for (auto it = texts->Value().begin(); it != texts->Value().end(); ++it) {
          // Require is called on each key of "texts" so that Finish sees it as read. ParseStringId
          // rejects any key that is not a decimal number from 0 to 9999.
          const JsonValue text = by_id.Require(it.key());
          const int id = ParseStringId(it.key(), text);
          highest = std::max(highest, id);
          language.Texts.emplace_back(id, text.Text());
        }
        by_id.Finish();
      }
      entry.Finish();
      languages.push_back(std::move(language));
    });
    // The error message gives the accepted range, 1 to 100 languages, which kMaxLanguageCount
    // bounds.
    if (languages.empty() || languages.size() > kMaxLanguageCount) {
      list->Fail("1 to 100 languages");
    }
  } else {
    // Without a language list, one default language is built that holds only the default texts.
    languages.push_back({kDefaultLanguage, {}});
  }
  int count = DefaultStringCount(highest);
  if (std::optional<JsonValue> given = strings.Get("count")) {
    count = static_cast<int>(given->Integer(1, kMaxStringCount));
    // An explicit count must cover every given id: a highest id of 40 needs a count of at least
    // 41.
    if (count <= highest) given->Fail("a text has the id " + std::to_string(highest));
  }
  strings.Finish();

  StringTable& table = s.Strings;
  for (const Language& language : languages) table.LanguageNames.Add(ToString(language.Name));
  table.StringCount = count;
  const size_t n = languages.size();
  std::vector<std::string> texts(static_cast<size_t>(count) * n);
  for (int id = 0; id < count; ++id) {
    for (size_t j = 0; j < n; ++j) {
      // Ids beyond the default texts stay empty unless a language gives them.
      if (id < static_cast<int>(defaults.size())) texts[id * n + j] = defaults[id];
    }
  }
  for (size_t j = 0; j < n; ++j) {
    // id is always below count here: either count came from DefaultStringCount(highest), or the
    // explicit count was checked above to exceed highest.
    for (const auto& [id, text] : languages[j].Texts) texts[id * n + j] = text;
  }
  // Every text, default or given, passes through DisplayText, so the line ends become CR LF.
  for (const std::string& text : texts) table.Texts.Add(DisplayText(text));
}

void ReadData(JsonObject& manifest, PackProduct& product) {
  JsonObject data = manifest.Object("data");
  ArchiveSettings& s = product.Settings;
  product.Level =
      static_cast<CompressionLevel>(data.Named("compression_level", kCompressionLevelNames,
                                               static_cast<uint32_t>(CompressionLevel::kDefault)));
  s.ReadDataFromFile = data.Bool("read_from_file", false) ? 1 : 0;
  s.VolumeBaseName = ToString(data.Text("volume_base_name", kDefaultVolumeBaseName));
  // A name made only of blanks is rejected as well as an empty one.
  if (String(s.VolumeBaseName).IsBlank()) {
    data.Require("volume_base_name").Fail("must not be empty or blank");
  }
  s.VolumeId = static_cast<uint32_t>(data.Integer("volume_id", 0, 0xFFFFFFFF, 0));
  // A missing size gives 0. Sizes that are given must lie between 1 and kMaxArchiveBlock - 1.
  product.VolumeSize = data.Integer("volume_size", 1, kMaxArchiveBlock - 1, 0);
  data.Finish();
}

// The installer joins the name to the destination folder as it is; a file that is meant for
// another folder says so with a path in "install_as".
void RequireNameInsideFolder(const JsonValue& where, const std::string& name) {
  // WhyNameLeavesItsFolder returns a reason when the name would leave its folder, and null
  // otherwise.
  if (const char* why = WhyNameLeavesItsFolder(name)) {
    where.Fail("\"" + AnsiToUtf8(name) + "\" " + why +
               " and would be installed outside its destination folder; a file for another "
               "folder gives its path in \"install_as\"");
  }
}

// The fields of an entry besides its source and name, for one file of it.
void ReadFileFields(JsonObject& entry, const JsonValue& source, const std::filesystem::path& path,
                    PackFile& file) {
  FileRecord& r = file.Record;
  r.DestinationKind = static_cast<int32_t>(entry.Named("destination", kDestinationNames, 0));
  r.FileFlags = entry.Named("install", kInstallConditionNames, 0);
  // This check runs before the shortcut and other bits are ORed in, so "install" can never supply
  // those bits.
  if (r.FileFlags & ~kFileConditionMask) entry.Require("install").Fail("not an install condition");
  if (entry.Bool("desktop_shortcut", false)) r.FileFlags |= kFileDesktopShortcut;
  if (entry.Bool("start_menu_shortcut", false)) r.FileFlags |= kFileStartMenuShortcut;
  if (entry.Bool("permanent", false)) r.FileFlags |= kFilePermanent;
  if (entry.Bool("to_uninstall_dir", false)) r.FileFlags |= kFileToUninstallDir;
  // Attributes are unchanged unless given. The text "unchanged" is accepted explicitly; anything
  // else is read as a set of attribute bit names.
  r.FileAttributes = kAttributesUnchanged;
  if (std::optional<JsonValue> attributes = entry.Get("attributes")) {
    r.FileAttributes = attributes->Value() == kAttributesUnchangedName
                           ? kAttributesUnchanged
                           : attributes->NamedBits(kAttributeNames);
  }
  if (std::optional<JsonValue> time = entry.Get("time")) {
    r.FileTime = ReadDateTime(*time);
  } else {
    // Without "time", the source file's last write time on the packing machine is used.
    r.FileTime = ModificationTime(source, path);
  }
  const char* text_key = VersionTextKey(r.DestinationKind);
  // Only the key that fits the destination may appear. An entry whose key is "font_name" also
  // giving "version" fails and is pointed to "font_name".
  for (const char* key : kVersionTextKeys) {
    if (key != std::string(text_key) && entry.Has(key)) {
      entry.Require(key).Fail(std::string("not used for this destination; write \"") + text_key +
                              "\"");
    }
  }
  if (std::optional<JsonValue> text = entry.Get(text_key)) {
    r.VersionText = ToString(text->Text());
  } else if (IsVersionCompared(r.DestinationKind)) {
    // This reads file.Content, so callers must fill the content before calling ReadFileFields.
    r.VersionText = ToString(FileVersionText(file.Content));
  }
  if (std::optional<JsonValue> icon = entry.Get("shortcut_icon")) {
    // The shortcut flags were set above, so this test sees the entry's own shortcut choices.
    if (!(r.FileFlags & (kFileDesktopShortcut | kFileStartMenuShortcut))) {
      icon->Fail("needs \"desktop_shortcut\" or \"start_menu_shortcut\"");
    }
    r.ShortcutIcon = ToString(icon->Text());
  }
  r.ShortcutArguments = ToString(entry.Text("shortcut_arguments"));
  r.ShortcutWorkingDir = ToString(entry.Text("shortcut_working_dir"));
  // A missing "install_as" gives an empty text, and the override is then empty.
  const std::string install_as = entry.Text("install_as");
  // Without a backslash it is a new name, joined to the folder as the name would be.
  if (std::optional<JsonValue> given = entry.Get("install_as");
      given && install_as.find('\\') == std::string::npos) {
    // A text with a backslash is taken as a path to another folder and is not checked here.
    RequireNameInsideFolder(*given, install_as);
  }
  r.DestinationOverride = ToString(install_as);
}

std::vector<uint8_t> SourceContent(const JsonValue& source, const std::filesystem::path& path) {
  std::vector<uint8_t> content = source.ContentOf(path);
  // kMaxArchiveBlock bounds each file's size; the message states that bound as 1 GiB.
  if (content.size() >= kMaxArchiveBlock) source.Fail("a file must be smaller than 1 GiB");
  return content;
}

std::vector<std::string> ReadExcludes(JsonObject& entry) {
  std::vector<std::string> excludes;
  if (std::optional<JsonValue> list = entry.Get("exclude")) {
    list->ForEach([&](const JsonValue& pattern) {
      // Each pattern must be a non-empty string.
      if (!pattern.Value().is_string() || pattern.Value().get<std::string>().empty()) {
        pattern.Fail("expected a pattern");
      }
      excludes.push_back(pattern.Value().get<std::string>());
    });
  }
  return excludes;
}

// One entry: a file, or every file of a folder or pattern under the entry's name as a prefix.
void ReadFileEntry(const JsonValue& element, const std::filesystem::path& base,
                   std::vector<PackFile>& files) {
  // An entry is either one file, or a folder or pattern that ExpandSource turns into many files
  // that share the entry's fields.
  JsonObject entry(element);
  const JsonValue source = entry.Require("source");
  const std::filesystem::path path = source.FilePath(base);
  // The source is read again as raw text because ExpandSource and IsSourcePattern work on the text
  // as written.
  const std::string source_text = source.Value().get<std::string>();
  const bool recursive = entry.Bool("recursive", false);
  const std::vector<std::string> excludes = ReadExcludes(entry);
  const ExpandedSource expanded = ExpandSource(source_text, base, recursive, excludes);
  if (!expanded.IsFolderOrPattern) {
    // "recursive" and "exclude" apply only to a folder or pattern, so either key on a single file
    // fails.
    if (entry.Has("recursive")) entry.Require("recursive").Fail("only for a folder");
    if (entry.Has("exclude")) entry.Require("exclude").Fail("only for a folder or a pattern");
    PackFile& file = files.emplace_back();
    file.Content = SourceContent(source, path);
    // The default name is the source's own file name. A default taken from the source is still
    // checked below like a given name.
    const Json default_name(Utf8GenericName(path.filename()));
    const JsonValue name =
        entry.Has("name") ? entry.Require("name") : JsonValue(default_name, source.Path());
    const std::string name_text = name.Text();
    if (name_text.empty()) name.Fail("must not be empty");
    RequireNameInsideFolder(name, name_text);
    file.Record.FileName = ToString(name_text);
    ReadFileFields(entry, source, path, file);
    entry.Finish();
    return;
  }
  // A pattern expresses recursion with "**", so combining it with "recursive" is rejected.
  if (recursive && IsSourcePattern(source_text)) {
    entry.Require("recursive").Fail("only for a folder; a pattern says \"**\" instead");
  }
  if (entry.Has("install_as")) {
    entry.Require("install_as").Fail("names one file, not a folder or a pattern");
  }
  // An expansion that matches nothing is an error rather than an empty entry.
  if (expanded.Files.empty()) source.Fail("matches no file");
  // The prefix is a folder below the destination: "bin" and "bin\\" alike.
  std::string prefix = entry.Text("name");
  if (entry.Has("name")) RequireNameInsideFolder(entry.Require("name"), prefix);
  while (!prefix.empty() && prefix.back() == '\\') prefix.pop_back();
  if (!prefix.empty()) prefix += '\\';
  for (const SourceFile& found : expanded.Files) {
    // The relative name goes through JsonValue::Text so it gets the same conversion as manifest
    // text. '/' then becomes '\\', the separator the archive's names use.
    std::string name = JsonValue(Json(found.RelativeName), source.Path()).Text();
    std::replace(name.begin(), name.end(), '/', '\\');
    // A file on disk may be called "..." or hold a backslash in its name.
    RequireNameInsideFolder(source, prefix + name);
    PackFile& file = files.emplace_back();
    file.Content = SourceContent(source, found.Path);
    file.Record.FileName = ToString(prefix + name);
    // Every expanded file reads the same entry keys. Finish runs once, after the loop.
    ReadFileFields(entry, source, found.Path, file);
  }
  entry.Finish();
}

}  // namespace

PackProduct ReadManifest(const Json& json, const std::filesystem::path& base) {
  JsonObject manifest(json, "$");
  PackProduct product;
  ArchiveSettings& s = product.Settings;
  if (std::optional<JsonValue> header = manifest.Get("header")) {
    JsonObject fields(*header);
    // A manifest without a header, or with no "format_version", takes kFormatVersion.
    product.FormatVersion = static_cast<int32_t>(
        fields.Integer("format_version", INT32_MIN, INT32_MAX, kFormatVersion));
    // These fields are accepted and ignored because build computes them, so printed output can be
    // read back.
    for (const char* key : kComputedHeaderKeys) fields.Ignore(key);
    fields.Finish();
  }
  s.SettingsEndMarker = kSettingsEndMarker;
  ReadProduct(manifest, s);
  ReadBackground(manifest, base, s);
  // The options are ORed in, keeping the master product bit that ReadProduct may have set. They
  // must be read before ReadUninstall, which checks the uninstall flag.
  s.ProductFlags |= ReadOptions(manifest, !s.BackgroundBitmap.IsEmpty());
  ReadProgress(manifest, s);
  s.LicenseTexts = Pages(manifest, "license", base);
  s.ReadmeTexts = Pages(manifest, "readme", base);
  ReadBatches(manifest, s);
  ReadUninstall(manifest, base, s);
  ReadShortcuts(manifest, base, s);
  ReadList(manifest, "deletions", kMaxDeletionSpecs, s.DeletionSpecs, ReadDeletion);
  ReadList(manifest, "associations", kMaxListEntries, s.FileAssociations, ReadAssociation);
  ReadStrings(manifest, s);
  ReadData(manifest, product);
  if (std::optional<JsonValue> reserved = manifest.Get("reserved")) {
    const std::vector<uint8_t> bytes = reserved->Bytes(base);
    // kUnusedSettingsBytes sets the required size, which the message gives as 20 bytes.
    if (bytes.size() != kUnusedSettingsBytes) reserved->Fail("must be 20 bytes");
    std::copy(bytes.begin(), bytes.end(), s.UnusedBytes);
  }
  if (std::optional<JsonValue> files = manifest.Get("files")) {
    // The files are read last. Each entry appends one PackFile, or one PackFile per matched file.
    files->ForEach([&](const JsonValue& element) { ReadFileEntry(element, base, product.Files); });
  }
  manifest.Finish();
  return product;
}

PackProduct ReadManifestFile(const std::filesystem::path& path) {
  const std::vector<uint8_t> text = ReadFileBytes(path);
  Json json;
  try {
    // A JSON syntax error is rethrown as a PackError that names the manifest file.
    json = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw PackError(Utf8Name(path) + ": not valid JSON: " + e.what());
  }
  // Relative paths in the manifest resolve against the manifest's own folder.
  return ReadManifest(json, path.parent_path());
}

}  // namespace qelu::pack
