#pragma once
// Test-only helpers for small synthetic archives: a literal-only LZ stream, a valid settings record,
// and the settings block, the archive section and file records with any damage a test puts into
// them (header fields and checksums given apart from the bytes they describe).
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_header.h"
#include "archive/archive_settings.h"
#include "archive/archive_writer.h"
#include "archive/codec.h"
#include "archive/field_coding.h"
#include "archive/file_record.h"
#include "core/checksum.h"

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
  WriteArchiveSettings(w, s);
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
  ArchiveHeader h;
  h.ArchiveMagic = f.Magic;
  h.FormatVersion = f.FormatVersion;
  h.SettingsCompressedSize =
      static_cast<uint32_t>(f.SettingsCompressedSize >= 0 ? f.SettingsCompressedSize : stream.size());
  h.SettingsChecksum = key;
  h.StubChecksum = f.StubChecksum;
  h.DataEndOffset =
      static_cast<int32_t>(f.DataEndOffset >= 0 ? f.DataEndOffset : data_start + data.size());
  h.FileCount = static_cast<int32_t>(f.FileCount >= 0 ? f.FileCount : f.FileSizes.size());
  h.DataSize = static_cast<int32_t>(f.DataSize >= 0 ? f.DataSize : data.size());
  h.DataChecksum = static_cast<uint32_t>(
      f.DataChecksum >= 0 ? f.DataChecksum : ArchiveChecksum(data.data(), data.size()));
  for (uint32_t size : f.FileSizes) h.FileSizes.Add(size);
  FieldWriter w;
  WriteArchiveHeader(w, h);
  w.Bytes(stream).Bytes(data);
  return w.Bytes();
}

// One file record; content_checksum -1 means the content's own.
inline Bytes RecordBytes(FileRecord r, const Bytes& content, int64_t content_checksum = -1) {
  r.Content = content.data();
  r.ContentSize = static_cast<int64_t>(content.size());
  r.ContentChecksum = content_checksum >= 0 ? static_cast<uint32_t>(content_checksum)
                                            : ArchiveChecksum(content.data(), content.size());
  FieldWriter w;
  WriteFileRecord(w, r);
  return w.Bytes();
}

}  // namespace qelu::test
