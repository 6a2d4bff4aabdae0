#pragma once
// Test-only writer of small synthetic archives: the settings block, a literal-only LZ stream, the
// archive section and file records. The real writer is the authoring tool's; this one writes
// whatever the structures hold, so a test can put any damage into them.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_header.h"
#include "archive/archive_settings.h"
#include "archive/codec.h"
#include "archive/file_record.h"
#include "core/checksum.h"
#include "core/little_endian.h"

namespace qelu::test {

using Bytes = std::vector<uint8_t>;

// A valid stream of the archive's LZ format made of literal runs of up to four bytes.
inline Bytes LiteralStream(const Bytes& data) {
  FieldWriter w;
  w.U32(kStreamMagic).I32(static_cast<int32_t>(data.size()));
  uint64_t bits = 0;
  int count = 0;
  auto put = [&](uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
      bits |= uint64_t{(value >> i) & 1} << count;
      if (++count == 8) {
        w.U8(static_cast<uint8_t>(bits));
        bits = 0;
        count = 0;
      }
    }
  };
  for (size_t at = 0; at < data.size(); at += 4) {
    const size_t run = data.size() - at < 4 ? data.size() - at : 4;
    put(0, 1);                               // literal run
    put(0, 1);                               // count width 2
    put(static_cast<uint32_t>(run - 1), 2);  // count - 1
    for (size_t i = 0; i < run; ++i) put(data[at + i], 8);
  }
  if (count > 0) w.U8(static_cast<uint8_t>(bits));
  return w.Bytes();
}

inline Bytes SettingsBytes(const ArchiveSettings& s) {
  FieldWriter w;
  w.U64(s.ProductFlags).Str(s.TaskbarText).U32(s.ProgressPosition).U16(s.StepDelay);
  w.U8(s.ShortcutMode).Time(s.UninstallerFileTime).Str(s.Publisher).Str(s.ProductName);
  w.Str(s.SharedDirName).Str(s.ProductStartMenu).Str(s.DefaultInstallDir).Str(s.DisplayVersion);
  w.Str(s.ProductRegistry).U32(s.BitmapSize).U32(s.StretchMode);
  for (const Vector<String>* texts : {&s.LicenseTexts, &s.ReadmeTexts}) {
    w.U32(static_cast<uint32_t>(texts->Count()));
    for (int i = 0; i < texts->Count(); ++i) w.Str((*texts)[i]);
  }
  w.Str(s.UninstallSubdir).Str(s.VolumeBaseName).Str(s.UninstallerFileName);
  w.Str(s.UninstallKeyName).U32(s.TitleColor).U8(s.TitleShadow).U8(s.TitlePosition);
  w.Str(s.TitleFont).U32(s.TopColor).U32(s.BottomColor);
  w.Blob(s.BackgroundBitmap);
  if (Has(s.ProductFlags, kFlagMasterProduct)) w.Str(s.MasterProductName);
  w.Str(s.DesktopFolderName);
  w.Blob(s.DesktopFolderIcon);
  w.Str(s.PreInstallBatch).Str(s.PostInstallBatch).Str(s.ExitBatch);
  w.Str(s.UninstallBatch1).Str(s.UninstallBatch2).Bytes(s.UnusedBytes, kUnusedSettingsBytes);
  w.U32(s.ExcludedSystems).U8(s.ReadDataFromFile).U32(s.VolumeId);
  w.Str(s.MinimumUpgradeVersion).Str(s.Password);
  if (Has(s.ProductFlags, kFlagUninstall)) {
    w.U32(s.UninstallerPatchOffset);
    if (s.UninstallerPatchOffset != 0) {
      w.U32(s.UninstallerPatchLength)
          .Bytes(s.UninstallerPatch.c_str(), s.UninstallerPatch.Length());
    }
  }
  for (int i = 0; i < s.DeletionSpecs.Count(); ++i) {
    const FileDeletion& d = s.DeletionSpecs[i];
    w.Str(d.Specification).U8(static_cast<uint8_t>(d.Condition)).Str(d.ConditionValue);
    w.U32(d.DeletionOptions);
  }
  w.Str(kDeletionListEnd);
  w.U32(static_cast<uint32_t>(s.FileAssociations.Count()));
  for (int i = 0; i < s.FileAssociations.Count(); ++i) {
    const FileAssociation& a = s.FileAssociations[i];
    w.U32(a.AssociationOptions).Str(a.Extension).Str(a.TypeName).Str(a.TypeDescription);
    w.Str(a.Verb).Str(a.VerbText).Str(a.Command).Str(a.AssociationLanguage).Str(a.IconPath);
  }
  w.U32(static_cast<uint32_t>(s.ShortcutSpecs.Count()));
  for (int i = 0; i < s.ShortcutSpecs.Count(); ++i) {
    const ShortcutSpec& c = s.ShortcutSpecs[i];
    w.Str(c.Target).Str(c.Name).Str(c.Icon).Str(c.Arguments).Str(c.WorkingDir);
    w.U8(c.OnDesktop).U8(c.InStartMenu).U8(c.InStartup).U8(c.KeepOnUninstall);
  }
  w.U32(static_cast<uint32_t>(s.UninstallKeyValues.Count()));
  for (int i = 0; i < s.UninstallKeyValues.Count(); ++i) {
    const UninstallData& u = s.UninstallKeyValues[i];
    w.Str(u.ValueName).U8(u.ValueType).Str(u.ValueData);
  }
  const StringTable& t = s.Strings;
  w.U8(static_cast<uint8_t>(t.LanguageNames.Count())).U32(static_cast<uint32_t>(t.StringCount));
  for (int i = 0; i < t.LanguageNames.Count(); ++i) w.Str(t.LanguageNames[i]);
  for (int i = 0; i < t.Texts.Count(); ++i) w.Str(t.Texts[i]);
  w.U32(s.SettingsEndMarker);
  return w.Bytes();
}

// A small valid settings record: one language, three strings, every list with one entry.
inline ArchiveSettings ValidSettings() {
  ArchiveSettings s;
  s.ProductFlags = kFlagUninstall | kFlagCompressedData;
  s.TaskbarText = "Setup";
  s.ProgressPosition = 5;
  s.StepDelay = 250;
  s.ShortcutMode = 1;
  s.UninstallerFileTime = {2024, 5, 17, 13, 45, 9};
  s.Publisher = "Example Ltd";
  s.ProductName = "Widget";
  s.ProductStartMenu = "Widget Tools";
  s.DefaultInstallDir = "Widget";
  s.DisplayVersion = "1.2.3";
  s.ProductRegistry = "Software\\Example\\Widget";
  s.BitmapSize = 40;
  s.StretchMode = 1;
  s.LicenseTexts.SetSize(1);
  s.LicenseTexts[0] = "License text";
  s.UninstallSubdir = "Uninstall";
  s.VolumeBaseName = "disk";
  s.UninstallerFileName = "Uninstall.exe";
  s.TitleColor = 0x00FFFFFF;
  s.TitleShadow = 2;
  s.TitlePosition = 2;
  s.TitleFont = "Arial";
  s.TopColor = 0x00800000;
  s.BottomColor = 0x00000000;
  s.BackgroundBitmap = String("BM\x01\x02", 4);
  s.DesktopFolderIcon = String("ICO", 3);
  s.PreInstallBatch = "echo pre";
  for (int i = 0; i < kUnusedSettingsBytes; ++i) s.UnusedBytes[i] = static_cast<uint8_t>(i);
  s.ExcludedSystems = 2;
  s.VolumeId = 0x12345678;
  s.Password = "secret";
  s.UninstallerPatchOffset = 100;
  s.UninstallerPatchLength = 3;
  s.UninstallerPatch = "abc";
  s.DeletionSpecs.SetSize(1);
  s.DeletionSpecs[0].Specification = "%InstallDir%\\old.dll";
  s.DeletionSpecs[0].Condition = -3;
  s.DeletionSpecs[0].ConditionValue = "1/2/2000";
  s.DeletionSpecs[0].DeletionOptions = 2;
  s.FileAssociations.SetSize(1);
  FileAssociation& a = s.FileAssociations[0];
  a.AssociationOptions = 1;
  a.Extension = ".wdg";
  a.TypeName = "Widget.Document";
  a.TypeDescription = "Widget document";
  a.Verb = "open";
  a.VerbText = "&Open";
  a.Command = "\"%InstallDir%\\widget.exe\" \"%1\"";
  a.IconPath = "%InstallDir%\\widget.exe,0";
  s.ShortcutSpecs.SetSize(1);
  ShortcutSpec& c = s.ShortcutSpecs[0];
  c.Target = "%InstallDir%\\widget.exe";
  c.Name = "Widget";
  c.OnDesktop = true;
  c.KeepOnUninstall = true;
  c.ExpandTarget = true;
  s.UninstallKeyValues.SetSize(1);
  s.UninstallKeyValues[0].ValueName = "HelpLink";
  s.UninstallKeyValues[0].ValueType = 1;
  s.UninstallKeyValues[0].ValueData = "http://example.com";
  s.Strings.LanguageNames.SetSize(1);
  s.Strings.LanguageNames[0] = "English";
  s.Strings.StringCount = 3;
  s.Strings.Texts.SetSize(3);
  s.Strings.Texts[0] = "Widget";
  s.Strings.Texts[1] = "Install <product>?";
  s.Strings.Texts[2] = "Line one\r\nLine two";
  s.SettingsEndMarker = kSettingsEndMarker;
  s.MonoColor = false;
  return s;
}

// The fixed header fields as written; SectionBytes fills the ones left at their marks.
struct SectionFields {
  uint32_t Magic = kArchiveMagic;
  int32_t FormatVersion = kFormatVersion;
  int64_t SettingsCompressedSize = -1;  // -1: the stream's size
  int64_t SettingsChecksum = -1;        // -1: the block's checksum
  uint32_t StubChecksum = 0;
  int64_t DataEndOffset = -1;  // -1: the end of the data written
  int64_t FileCount = -1;      // -1: file_sizes.size()
  int64_t DataSize = -1;       // -1: data.size()
  int64_t DataChecksum = -1;   // -1: the data's checksum
  std::vector<uint32_t> FileSizes;
};

// Header, FileSizes, the scrambled compressed settings and the data part.
inline Bytes SectionBytes(const Bytes& settings, const Bytes& data, SectionFields f = {}) {
  const uint32_t key = f.SettingsChecksum >= 0 ? static_cast<uint32_t>(f.SettingsChecksum)
                                               : ArchiveChecksum(settings.data(), settings.size());
  Bytes stream = LiteralStream(settings);
  ScrambleSettings(stream.data(), stream.size(), key);
  const int64_t data_start = 36 + 4 * static_cast<int64_t>(f.FileSizes.size()) + stream.size();
  FieldWriter w;
  w.U32(f.Magic).I32(f.FormatVersion);
  w.U32(static_cast<uint32_t>(f.SettingsCompressedSize >= 0 ? f.SettingsCompressedSize
                                                            : stream.size()));
  w.U32(key).U32(f.StubChecksum);
  w.I32(static_cast<int32_t>(f.DataEndOffset >= 0 ? f.DataEndOffset : data_start + data.size()));
  w.I32(static_cast<int32_t>(f.FileCount >= 0 ? f.FileCount : f.FileSizes.size()));
  w.I32(static_cast<int32_t>(f.DataSize >= 0 ? f.DataSize : data.size()));
  w.U32(static_cast<uint32_t>(f.DataChecksum >= 0 ? f.DataChecksum
                                                  : ArchiveChecksum(data.data(), data.size())));
  for (uint32_t size : f.FileSizes) w.U32(size);
  w.Bytes(stream).Bytes(data);
  return w.Bytes();
}

// One file record; content_checksum -1 means the content's own.
inline Bytes RecordBytes(const FileRecord& r, const Bytes& content, int64_t content_checksum = -1) {
  FieldWriter w;
  w.Str(r.FileName).I32(r.DestinationKind).U32(r.FileFlags).U32(r.FileAttributes).Bytes(content);
  w.U32(content_checksum >= 0 ? static_cast<uint32_t>(content_checksum)
                              : ArchiveChecksum(content.data(), content.size()));
  w.Time(r.FileTime).Str(r.VersionText);
  if (r.FileFlags & (kFileDesktopShortcut | kFileStartMenuShortcut)) w.Str(r.ShortcutIcon);
  w.Str(r.ShortcutArguments).Str(r.DestinationOverride).Str(r.ShortcutWorkingDir);
  return w.Bytes();
}

}  // namespace qelu::test
