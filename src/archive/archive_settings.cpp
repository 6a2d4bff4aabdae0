/*
 * Reads the decompressed settings block field by field, in one fixed order, into ArchiveSettings.
 * Each count or size is checked as soon as it is read, and the first failure returns its code. The
 * block checksum is checked after the first three fields, once the hooks have seen them. When
 * hooks are given, derived values such as the shared, start-menu and default install directories
 * are filled in as soon as their inputs are read. The block must end with the settings end marker.
 */
#include "archive/archive_settings.h"

#include "archive/archive_codes.h"
#include "archive/field_coding.h"
#include "core/checksum.h"

namespace qelu {
namespace {

constexpr char kMasterDirectory[] = "<master>";

// A count followed by that many texts, at most limit of them (the count compared unsigned).
bool ReadTexts(FieldReader& reader, uint32_t limit, Vector<String>& texts) {
  // The count is read unsigned, so a negative stored count appears huge and fails the limit.
  const uint32_t count = reader.U32();
  if (count > limit) return false;
  texts.SetSize(static_cast<int>(count));
  for (uint32_t i = 0; i < count; ++i) texts[i] = reader.Str();
  return true;
}

// Reads records until the end-marker string. The limit is checked before each record is added, so
// a list holding kMaxDeletionSpecs records plus one more fails.
ArchiveCode ReadDeletionSpecs(FieldReader& reader, Vector<FileDeletion>& specs) {
  for (;;) {
    String specification = reader.Str();
    if (specification == kDeletionListEnd) return ArchiveCode::kOk;
    if (specs.Count() == kMaxDeletionSpecs) return ArchiveCode::kCorruptDeletionCount;
    FileDeletion& spec = specs.AddNew();
    spec.Specification = static_cast<String&&>(specification);
    spec.Condition = static_cast<int8_t>(reader.U8());
    spec.ConditionValue = reader.Str();
    spec.DeletionOptions = reader.U32();
  }
}

bool ReadAssociations(FieldReader& reader, Vector<FileAssociation>& associations) {
  const uint32_t count = reader.U32();
  if (count > kMaxListEntries) return false;
  associations.SetSize(static_cast<int>(count));
  for (uint32_t i = 0; i < count; ++i) {
    FileAssociation& a = associations[i];
    a.AssociationOptions = reader.U32();
    for (String* text : {&a.Extension, &a.TypeName, &a.TypeDescription, &a.Verb, &a.VerbText,
                         &a.Command, &a.AssociationLanguage, &a.IconPath}) {
      *text = reader.Str();
    }
  }
  return true;
}

bool ReadShortcuts(FieldReader& reader, Vector<ShortcutSpec>& shortcuts) {
  const uint32_t count = reader.U32();
  if (count > kMaxListEntries) return false;
  shortcuts.SetSize(static_cast<int>(count));
  for (uint32_t i = 0; i < count; ++i) {
    ShortcutSpec& s = shortcuts[i];
    for (String* text : {&s.Target, &s.Name, &s.Icon, &s.Arguments, &s.WorkingDir}) {
      *text = reader.Str();
    }
    for (bool* flag : {&s.OnDesktop, &s.InStartMenu, &s.InStartup, &s.KeepOnUninstall}) {
      *flag = reader.U8() != 0;
    }
    // Every shortcut read from the archive has its target marked for expansion.
    s.ExpandTarget = true;
  }
  return true;
}

bool ReadUninstallValues(FieldReader& reader, Vector<UninstallData>& values) {
  const uint32_t count = reader.U32();
  if (count > kMaxListEntries) return false;
  values.SetSize(static_cast<int>(count));
  for (uint32_t i = 0; i < count; ++i) {
    values[i].ValueName = reader.Str();
    values[i].ValueType = reader.U8();
    values[i].ValueData = reader.Str();
  }
  return true;
}

ArchiveCode ReadStringTable(FieldReader& reader, StringTable& table) {
  // The language count is one byte; zero or more than kMaxLanguageCount is refused.
  const uint8_t language_count = reader.U8();
  if (language_count < 1 || language_count > kMaxLanguageCount) {
    return ArchiveCode::kCorruptLanguageCount;
  }
  const uint32_t string_count = reader.U32();
  if (string_count < 1 || string_count > static_cast<uint32_t>(kMaxStringCount)) {
    return ArchiveCode::kCorruptStringCount;
  }
  // Every text and name takes at least its NUL and the end marker four bytes: a block too short
  // for them can only end in a wrong end marker, so no table is built for it.
  const int64_t texts = int64_t{language_count} * string_count;
  // Example: 2 languages and 3 strings need at least 2 + 6 + 4 = 12 bytes left, one NUL per name
  // and text plus the four-byte marker.
  if (reader.Remaining() < language_count + texts + 4) return ArchiveCode::kCorruptSettingsEnd;

  table.LanguageNames.SetSize(language_count);
  for (int i = 0; i < language_count; ++i) {
    table.LanguageNames[i] = reader.Str();
    // CurrentLanguage becomes the last language named exactly "English"; otherwise it keeps its
    // default.
    if (table.LanguageNames[i] == "English") table.CurrentLanguage = i;
  }
  table.StringCount = static_cast<int>(string_count);
  // Texts holds all language_count × string_count texts as one flat list in stored order, each
  // with its line endings normalised.
  table.Texts.SetSize(static_cast<int>(texts));
  for (int64_t i = 0; i < texts; ++i) {
    String& text = table.Texts[static_cast<int>(i)];
    text = reader.Str();
    text.NormaliseLineEndings();
  }
  return ArchiveCode::kOk;
}

// The derived values that need nothing but the settings read so far.
void DeriveStartMenu(ArchiveSettings& s) {
  // A start menu given in the archive is kept. Otherwise it becomes Publisher, a backslash, then
  // ProductName; with no publisher it is ProductName alone.
  if (!s.ProductStartMenu.IsEmpty()) return;
  if (s.Publisher.Length() > 0) {
    s.ProductStartMenu = s.Publisher;
    s.ProductStartMenu += '\\';
  }
  s.ProductStartMenu += s.ProductName;
}

void FallBackToProductName(const ArchiveSettings& s, String& name) {
  if (name.IsBlank()) name = s.ProductName;
}

void DeriveSharedDir(ArchiveSettings& s, SettingsHooks& hooks) {
  // Without kFlagUninstall no shared directory is kept. Otherwise the name falls back to the
  // publisher, or to the product when the publisher is blank. It is then made absolute under the
  // common files directory and created on disk while the settings are read.
  if (!Has(s.ProductFlags, kFlagUninstall)) {
    s.SharedDir.Clear();
    return;
  }
  s.SharedDir = s.SharedDirName;
  if (s.SharedDir.IsEmpty()) s.SharedDir = s.Publisher.IsBlank() ? s.ProductName : s.Publisher;
  hooks.MakeAbsolute(s.SharedDir, hooks.CommonFilesDirectory());
  hooks.CreateDirectoryChain(s.SharedDir);
}

void DeriveDefaultInstallDir(ArchiveSettings& s, SettingsHooks& hooks) {
  String& dir = s.DefaultInstallDir;
  // An empty default becomes the product name. A given one has "<os>" replaced by the Windows
  // directory, matched ignoring case, and its variables expanded.
  if (dir.IsEmpty()) {
    dir = s.ProductName;
  } else {
    dir.Replace("<os>", hooks.WindowsDirectory().c_str(), kFindIgnoreCase);
    hooks.ExpandDirectoryVariables(dir);
  }
  // "<master>" stands for the master product's location, which the install sequence looks up.
  if (dir.Compare(kMasterDirectory, Case::kIgnore) != 0) {
    hooks.MakeAbsolute(dir, hooks.ProgramFilesDirectory());
  }
}

}  // namespace

ArchiveCode ReadArchiveSettings(const uint8_t* block, int64_t length, const ArchiveHeader& header,
                                const SettingsContext& context, ArchiveSettings* settings) {
  *settings = ArchiveSettings();
  ArchiveSettings& s = *settings;
  SettingsHooks* hooks = context.Hooks;
  FieldReader r(block, length);

  s.ProductFlags = r.U64();
  s.TaskbarText = r.Str();
  s.ProgressPosition = r.U32();
  // The first three fields reach the hook before the checksum check, so they are seen even in a
  // block that then fails.
  if (hooks != nullptr) hooks->EarlySettingsRead(s);
  if (ArchiveChecksum(block, length) != header.SettingsChecksum) {
    return ArchiveCode::kCorruptSettingsChecksum;
  }

  s.StepDelay = r.U16();
  if (s.StepDelay > kMaxStepDelay) return ArchiveCode::kCorruptStepDelay;
  s.ShortcutMode = r.U8();
  s.UninstallerFileTime = r.Time();
  s.Publisher = r.Str();
  s.ProductName = r.Str();
  // The command-line name replaces the stored one before any derivation uses ProductName.
  if (!context.CommandLineProductName.IsEmpty()) {
    s.ProductName = context.CommandLineProductName;
  }
  s.SharedDirName = r.Str();
  // Runs before the start menu is read, using only Publisher and ProductName.
  if (hooks != nullptr) DeriveSharedDir(s, *hooks);
  s.ProductStartMenu = r.Str();
  if (hooks != nullptr) DeriveStartMenu(s);
  s.DefaultInstallDir = r.Str();
  if (hooks != nullptr) DeriveDefaultInstallDir(s, *hooks);
  s.DisplayVersion = r.Str();
  s.ProductRegistry = r.Str();
  s.BitmapSize = r.U32();
  if (s.BitmapSize > kMaxBitmapSize) return ArchiveCode::kCorruptBitmapSize;
  s.StretchMode = r.U32();
  if (!ReadTexts(r, kMaxTextPages, s.LicenseTexts)) return ArchiveCode::kCorruptLicenseCount;
  if (!ReadTexts(r, kMaxTextPages, s.ReadmeTexts)) return ArchiveCode::kCorruptReadmeCount;
  s.UninstallSubdir = r.Str();
  s.VolumeBaseName = r.Str();
  if (s.VolumeBaseName.IsBlank()) return ArchiveCode::kCorruptVolumeBaseName;
  s.UninstallerFileName = r.Str();
  s.UninstallKeyName = r.Str();
  if (hooks != nullptr) FallBackToProductName(s, s.UninstallKeyName);
  s.TitleColor = r.U32();
  s.TitleShadow = r.U8();
  s.TitlePosition = r.U8();
  s.TitleFont = r.Str();
  s.TopColor = r.U32();
  s.BottomColor = r.U32();
  s.MonoColor = s.TopColor == s.BottomColor;
  // Read signed: zero or a negative size means no bitmap bytes follow.
  const int32_t bitmap_size = r.I32();
  if (bitmap_size > 0) s.BackgroundBitmap = r.Bytes(bitmap_size);
  // The master product name is stored only when kFlagMasterProduct is set, so reading it otherwise
  // would shift every later field.
  if (Has(s.ProductFlags, kFlagMasterProduct)) {
    s.MasterProductName = r.Str();
    if (hooks != nullptr) FallBackToProductName(s, s.MasterProductName);
  }
  s.DesktopFolderName = r.Str();
  s.DesktopFolderIcon = r.Blob();
  for (String* batch : {&s.PreInstallBatch, &s.PostInstallBatch, &s.ExitBatch, &s.UninstallBatch1,
                        &s.UninstallBatch2}) {
    *batch = r.Str();
  }
  // Consumed even though unused so that the fields after it are read at the right position.
  r.Read(s.UnusedBytes, kUnusedSettingsBytes);
  s.ExcludedSystems = r.U32();
  s.ReadDataFromFile = r.U8();
  s.VolumeId = r.U32();
  s.MinimumUpgradeVersion = r.Str();
  s.Password = r.Str();
  if (Has(s.ProductFlags, kFlagUninstall)) {
    s.UninstallerPatchOffset = r.U32();
    // The offset is checked as a signed value between 0 and the installer's size. A zero offset
    // means no length or patch bytes follow; a positive one is followed by both.
    const int32_t offset = static_cast<int32_t>(s.UninstallerPatchOffset);
    if (offset < 0 || offset > context.InstallerFileSize) return ArchiveCode::kCorruptPatchOffset;
    if (offset > 0) {
      s.UninstallerPatchLength = r.U32();
      s.UninstallerPatch = r.Bytes(s.UninstallerPatchLength);
    }
  }
  if (ArchiveCode code = ReadDeletionSpecs(r, s.DeletionSpecs); code != ArchiveCode::kOk) {
    return code;
  }
  if (!ReadAssociations(r, s.FileAssociations)) return ArchiveCode::kCorruptAssociationCount;
  if (!ReadShortcuts(r, s.ShortcutSpecs)) return ArchiveCode::kCorruptShortcutCount;
  if (!ReadUninstallValues(r, s.UninstallKeyValues)) {
    return ArchiveCode::kCorruptUninstallValueCount;
  }
  // The string table must come right before the end marker; the hook sees it before the marker is
  // checked.
  if (ArchiveCode code = ReadStringTable(r, s.Strings); code != ArchiveCode::kOk) return code;
  if (hooks != nullptr) hooks->StringTableRead(s);
  s.SettingsEndMarker = r.U32();
  if (s.SettingsEndMarker != kSettingsEndMarker) return ArchiveCode::kCorruptSettingsEnd;
  return ArchiveCode::kOk;
}

}  // namespace qelu
