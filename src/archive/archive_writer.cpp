/*
 * Lays the archive's structures out as bytes through FieldWriter, one call per field, in the order
 * their readers take them, with optional fields written under the same flags the readers test.
 * Counts come from the lists themselves, while markers, checksums and sizes go out as held, so
 * tests can write damaged archives.
 */
#include "archive/archive_writer.h"

namespace qelu {
namespace {

// A 4-byte count, then each text; the reader refuses more than kMaxTextPages.
void WriteTexts(FieldWriter& out, const Vector<String>& texts) {
  out.U32(static_cast<uint32_t>(texts.Count()));
  for (const String& text : texts) out.Str(text);
}

void WriteStringTable(FieldWriter& out, const StringTable& table) {
  // The language count takes one byte, and the reader accepts 1 to 100.
  out.U8(static_cast<uint8_t>(table.LanguageNames.Count()));
  out.U32(static_cast<uint32_t>(table.StringCount));
  for (const String& name : table.LanguageNames) out.Str(name);
  // The texts carry no count of their own: the reader expects languages times StringCount of them.
  for (const String& text : table.Texts) out.Str(text);
}

}  // namespace

void WriteArchiveSettings(FieldWriter& out, const ArchiveSettings& s) {
  out.U64(s.ProductFlags);
  out.Str(s.TaskbarText);
  out.U32(s.ProgressPosition);
  out.U16(s.StepDelay);
  out.U8(s.ShortcutMode);
  out.Time(s.UninstallerFileTime);
  for (const String* text : {&s.Publisher, &s.ProductName, &s.SharedDirName, &s.ProductStartMenu,
                             &s.DefaultInstallDir, &s.DisplayVersion, &s.ProductRegistry}) {
    out.Str(*text);
  }
  out.U32(s.BitmapSize);
  out.U32(s.StretchMode);
  WriteTexts(out, s.LicenseTexts);
  WriteTexts(out, s.ReadmeTexts);
  for (const String* text :
       {&s.UninstallSubdir, &s.VolumeBaseName, &s.UninstallerFileName, &s.UninstallKeyName}) {
    out.Str(*text);
  }
  out.U32(s.TitleColor);
  out.U8(s.TitleShadow);
  out.U8(s.TitlePosition);
  out.Str(s.TitleFont);
  out.U32(s.TopColor);
  out.U32(s.BottomColor);
  out.Blob(s.BackgroundBitmap);
  // Without kFlagMasterProduct this field is absent, and DesktopFolderName follows the bitmap.
  if (Has(s.ProductFlags, kFlagMasterProduct)) out.Str(s.MasterProductName);
  out.Str(s.DesktopFolderName);
  out.Blob(s.DesktopFolderIcon);
  for (const String* text : {&s.PreInstallBatch, &s.PostInstallBatch, &s.ExitBatch,
                             &s.UninstallBatch1, &s.UninstallBatch2}) {
    out.Str(*text);
  }
  // The unused bytes are copied through unchanged, so a round trip gives the same block.
  out.Bytes(s.UnusedBytes, sizeof s.UnusedBytes);
  out.U32(s.ExcludedSystems);
  out.U8(s.ReadDataFromFile);
  out.U32(s.VolumeId);
  out.Str(s.MinimumUpgradeVersion);
  out.Str(s.Password);
  // The patch fields exist only with kFlagUninstall, and the length and bytes only after a
  // non-zero offset; the bytes written are UninstallerPatch's own, as many as its Length.
  if (Has(s.ProductFlags, kFlagUninstall)) {
    out.U32(s.UninstallerPatchOffset);
    if (s.UninstallerPatchOffset != 0) {
      out.U32(s.UninstallerPatchLength);
      out.Bytes(s.UninstallerPatch.c_str(), static_cast<size_t>(s.UninstallerPatch.Length()));
    }
  }
  // The deletion list has no count and ends with the kDeletionListEnd text; Condition goes out as
  // one byte, so -3 becomes 253.
  for (const FileDeletion& d : s.DeletionSpecs) {
    out.Str(d.Specification);
    out.U8(static_cast<uint8_t>(d.Condition));
    out.Str(d.ConditionValue);
    out.U32(d.DeletionOptions);
  }
  out.Str(kDeletionListEnd);
  out.U32(static_cast<uint32_t>(s.FileAssociations.Count()));
  for (const FileAssociation& a : s.FileAssociations) {
    out.U32(a.AssociationOptions);
    for (const String* text : {&a.Extension, &a.TypeName, &a.TypeDescription, &a.Verb, &a.VerbText,
                               &a.Command, &a.AssociationLanguage, &a.IconPath}) {
      out.Str(*text);
    }
  }
  out.U32(static_cast<uint32_t>(s.ShortcutSpecs.Count()));
  for (const ShortcutSpec& spec : s.ShortcutSpecs) {
    for (const String* text :
         {&spec.Target, &spec.Name, &spec.Icon, &spec.Arguments, &spec.WorkingDir}) {
      out.Str(*text);
    }
    // Four flag bytes of 0 or 1 follow each shortcut's five texts.
    for (bool flag : {spec.OnDesktop, spec.InStartMenu, spec.InStartup, spec.KeepOnUninstall}) {
      out.U8(flag ? 1 : 0);
    }
  }
  out.U32(static_cast<uint32_t>(s.UninstallKeyValues.Count()));
  for (const UninstallData& value : s.UninstallKeyValues) {
    out.Str(value.ValueName);
    out.U8(value.ValueType);
    out.Str(value.ValueData);
  }
  WriteStringTable(out, s.Strings);
  // The marker is written as held, not as kSettingsEndMarker.
  out.U32(s.SettingsEndMarker);
}

void WriteFileRecord(FieldWriter& out, const FileRecord& r) {
  out.Str(r.FileName);
  out.I32(r.DestinationKind);
  out.U32(r.FileFlags);
  out.U32(r.FileAttributes);
  out.Bytes(r.Content, static_cast<size_t>(r.ContentSize));
  out.U32(r.ContentChecksum);
  out.Time(r.FileTime);
  out.Str(r.VersionText);
  // The icon is written only for a record flagged as a desktop or start menu shortcut.
  if (r.FileFlags & (kFileDesktopShortcut | kFileStartMenuShortcut)) out.Str(r.ShortcutIcon);
  out.Str(r.ShortcutArguments);
  out.Str(r.DestinationOverride);
  out.Str(r.ShortcutWorkingDir);
}

void WriteArchiveHeader(FieldWriter& out, const ArchiveHeader& h) {
  out.U32(h.ArchiveMagic);
  out.I32(h.FormatVersion);
  out.U32(h.SettingsCompressedSize);
  out.U32(h.SettingsChecksum);
  out.U32(h.StubChecksum);
  out.I32(h.DataEndOffset);
  out.I32(h.FileCount);
  out.I32(h.DataSize);
  out.U32(h.DataChecksum);
  // Every FileSizes entry follows, whatever FileCount says.
  for (uint32_t size : h.FileSizes) out.U32(size);
}

}  // namespace qelu
