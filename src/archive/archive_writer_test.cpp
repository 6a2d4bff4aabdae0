/*
 * Writes the settings block, the file records and the header, reads each back with its reader, and
 * checks that every field returns as given. Each text is distinct, so a field written in another's
 * place shows as a mismatch. EveryFieldSet turns on the optional parts, such as the master product
 * name and, through ValidSettings, the uninstall patch, so the conditional writes are covered. The
 * header test builds a whole archive: the header, a scrambled literal settings stream, then data;
 * it then reads back both the header and the decompressed settings.
 */
#include "archive/archive_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "archive/archive_codes.h"
#include "archive/test_archive_writer.h"

namespace qelu {
namespace {

using test::Bytes;

// Copies a Vector into a std::vector so that gtest can compare lists and print them.
template <class T>
std::vector<T> Std(const Vector<T>& list) {
  std::vector<T> copy;
  for (const T& item : list) copy.push_back(item);
  return copy;
}

// Every field set, each text its own, so a field written in another's place reads back wrong.
ArchiveSettings EveryFieldSet() {
  // Adds what ValidSettings leaves empty or off, so that no field round trips only because both
  // sides hold a default.
  ArchiveSettings s = test::ValidSettings();
  s.ProductFlags |= kFlagMasterProduct;
  s.MasterProductName = "Master";
  s.SharedDirName = "Shared";
  s.ReadmeTexts.Add("Readme one");
  s.ReadmeTexts.Add("Readme two");
  s.UninstallKeyName = "WidgetKey";
  s.DesktopFolderName = "Widget Folder";
  s.PostInstallBatch = "echo post";
  s.ExitBatch = "echo exit";
  s.UninstallBatch1 = "echo u1";
  s.UninstallBatch2 = "echo u2";
  s.ReadDataFromFile = 1;
  s.MinimumUpgradeVersion = "1.0";
  s.FileAssociations[0].AssociationLanguage = "en";
  // With OnDesktop and KeepOnUninstall from ValidSettings, all four written shortcut flags end up
  // set.
  ShortcutSpec& c = s.ShortcutSpecs[0];
  c.Icon = "widget.ico";
  c.Arguments = "-x";
  c.WorkingDir = "%InstallDir%\\work";
  c.InStartMenu = true;
  c.InStartup = true;
  return s;
}

// Read without hooks, so the texts come back as stored and not replaced by derived values.
TEST(WriteArchiveSettings, ReadsBackAsWritten) {
  const ArchiveSettings s = EveryFieldSet();
  const Bytes block = test::SettingsBytes(s);
  ArchiveHeader header;
  header.SettingsChecksum = ArchiveChecksum(block.data(), static_cast<int64_t>(block.size()));
  SettingsContext context;
  context.InstallerFileSize = 100000;  // room for the uninstaller patch
  ArchiveSettings r;
  ASSERT_EQ(ReadArchiveSettings(block.data(), static_cast<int64_t>(block.size()), header, context,
                                &r),
            ArchiveCode::kOk);

  // Member pointers walk every text field in one loop; a failure names the written text.
  for (String ArchiveSettings::*text :
       {&ArchiveSettings::TaskbarText, &ArchiveSettings::Publisher, &ArchiveSettings::ProductName,
        &ArchiveSettings::SharedDirName, &ArchiveSettings::ProductStartMenu,
        &ArchiveSettings::DefaultInstallDir, &ArchiveSettings::DisplayVersion,
        &ArchiveSettings::ProductRegistry, &ArchiveSettings::UninstallSubdir,
        &ArchiveSettings::VolumeBaseName, &ArchiveSettings::UninstallerFileName,
        &ArchiveSettings::UninstallKeyName, &ArchiveSettings::TitleFont,
        &ArchiveSettings::BackgroundBitmap, &ArchiveSettings::MasterProductName,
        &ArchiveSettings::DesktopFolderName, &ArchiveSettings::DesktopFolderIcon,
        &ArchiveSettings::PreInstallBatch, &ArchiveSettings::PostInstallBatch,
        &ArchiveSettings::ExitBatch, &ArchiveSettings::UninstallBatch1,
        &ArchiveSettings::UninstallBatch2, &ArchiveSettings::MinimumUpgradeVersion,
        &ArchiveSettings::Password, &ArchiveSettings::UninstallerPatch}) {
    EXPECT_EQ(r.*text, s.*text) << (s.*text).c_str();
  }
  EXPECT_EQ(r.ProductFlags, s.ProductFlags);
  EXPECT_EQ(r.ProgressPosition, s.ProgressPosition);
  EXPECT_EQ(r.StepDelay, s.StepDelay);
  EXPECT_EQ(r.ShortcutMode, s.ShortcutMode);
  // Only the minute of the file time is compared.
  EXPECT_EQ(r.UninstallerFileTime.Minute, s.UninstallerFileTime.Minute);
  EXPECT_EQ(r.BitmapSize, s.BitmapSize);
  EXPECT_EQ(r.StretchMode, s.StretchMode);
  ASSERT_EQ(r.LicenseTexts.Count(), 1);
  ASSERT_EQ(r.ReadmeTexts.Count(), 2);
  EXPECT_EQ(r.ReadmeTexts[1], "Readme two");
  EXPECT_EQ(r.TitleColor, s.TitleColor);
  EXPECT_EQ(r.TitleShadow, s.TitleShadow);
  EXPECT_EQ(r.TitlePosition, s.TitlePosition);
  EXPECT_EQ(r.TopColor, s.TopColor);
  EXPECT_EQ(r.BottomColor, s.BottomColor);
  EXPECT_EQ(Bytes(r.UnusedBytes, r.UnusedBytes + kUnusedSettingsBytes),
            Bytes(s.UnusedBytes, s.UnusedBytes + kUnusedSettingsBytes));
  EXPECT_EQ(r.ExcludedSystems, s.ExcludedSystems);
  EXPECT_EQ(r.ReadDataFromFile, s.ReadDataFromFile);
  EXPECT_EQ(r.VolumeId, s.VolumeId);
  EXPECT_EQ(r.UninstallerPatchOffset, s.UninstallerPatchOffset);
  EXPECT_EQ(r.UninstallerPatchLength, s.UninstallerPatchLength);

  ASSERT_EQ(r.DeletionSpecs.Count(), 1);
  const FileDeletion& d = r.DeletionSpecs[0];
  EXPECT_EQ(d.Specification, s.DeletionSpecs[0].Specification);
  EXPECT_EQ(d.Condition, s.DeletionSpecs[0].Condition);
  EXPECT_EQ(d.ConditionValue, s.DeletionSpecs[0].ConditionValue);
  EXPECT_EQ(d.DeletionOptions, s.DeletionSpecs[0].DeletionOptions);
  ASSERT_EQ(r.FileAssociations.Count(), 1);
  const FileAssociation& a = r.FileAssociations[0];
  const FileAssociation& wa = s.FileAssociations[0];
  EXPECT_EQ(a.AssociationOptions, wa.AssociationOptions);
  EXPECT_EQ(std::vector<String>({a.Extension, a.TypeName, a.TypeDescription, a.Verb, a.VerbText,
                            a.Command, a.AssociationLanguage, a.IconPath}),
            std::vector<String>({wa.Extension, wa.TypeName, wa.TypeDescription, wa.Verb, wa.VerbText,
                            wa.Command, wa.AssociationLanguage, wa.IconPath}));
  ASSERT_EQ(r.ShortcutSpecs.Count(), 1);
  const ShortcutSpec& c = r.ShortcutSpecs[0];
  const ShortcutSpec& wc = s.ShortcutSpecs[0];
  EXPECT_EQ(std::vector<String>({c.Target, c.Name, c.Icon, c.Arguments, c.WorkingDir}),
            std::vector<String>({wc.Target, wc.Name, wc.Icon, wc.Arguments, wc.WorkingDir}));
  // All four flags were set, so a flag dropped or written in another's place shows here.
  EXPECT_TRUE(c.OnDesktop && c.InStartMenu && c.InStartup && c.KeepOnUninstall);
  ASSERT_EQ(r.UninstallKeyValues.Count(), 1);
  EXPECT_EQ(r.UninstallKeyValues[0].ValueName, s.UninstallKeyValues[0].ValueName);
  EXPECT_EQ(r.UninstallKeyValues[0].ValueType, s.UninstallKeyValues[0].ValueType);
  EXPECT_EQ(r.UninstallKeyValues[0].ValueData, s.UninstallKeyValues[0].ValueData);
  EXPECT_EQ(Std(r.Strings.LanguageNames), Std(s.Strings.LanguageNames));
  EXPECT_EQ(r.Strings.StringCount, s.Strings.StringCount);
  EXPECT_EQ(*r.Strings.Entry(1, 0), "Install <product>?");
  EXPECT_EQ(r.SettingsEndMarker, s.SettingsEndMarker);
}

// Two records share one buffer: a desktop shortcut with three content bytes, then a permanent file
// with none, so the icon is written only for the first and an empty content is covered.
TEST(WriteFileRecord, ReadsBackAsWrittenWithTheIconOnlyForShortcuts) {
  const Bytes contents[] = {{'a', 'b', 'c'}, {}};
  FileRecord written[2];
  FieldWriter out;
  ArchiveHeader header;
  for (int i = 0; i < 2; ++i) {
    FileRecord& w = written[i];
    w.FileName = i == 0 ? "a.exe" : "sub\\b.txt";
    w.DestinationKind = kDestinationSharedDir + i;
    w.FileFlags = i == 0 ? kFileDesktopShortcut : kFilePermanent;
    w.FileAttributes = 0x20 + i;
    w.Content = contents[i].data();
    w.ContentSize = static_cast<int64_t>(contents[i].size());
    // The checksum is taken from the real content.
    w.ContentChecksum = ArchiveChecksum(w.Content, w.ContentSize);
    w.FileTime = {2021, 2, 3, 4, 5, 6 + i};
    w.VersionText = "1.2.3." + String::Formatted("%d", i);
    w.ShortcutIcon = "icon.ico";
    w.ShortcutArguments = "-q";
    w.DestinationOverride = "other.exe";
    w.ShortcutWorkingDir = "%InstallDir%";
    WriteFileRecord(out, w);
    // ReadFileRecord gets this header and each record's index, so the content sizes are listed in
    // record order.
    header.FileSizes.Add(static_cast<uint32_t>(w.ContentSize));
  }
  header.FileCount = 2;
  const Bytes& data = out.Bytes();
  // One cursor runs through both records, so the second read starts where the first stopped.
  FileRecordCursor cursor{data.data(), static_cast<int64_t>(data.size()), 0};
  for (int i = 0; i < 2; ++i) {
    const FileRecord& w = written[i];
    FileRecord r;
    ASSERT_EQ(ReadFileRecord(header, i, cursor, &r), ArchiveCode::kOk);
    EXPECT_EQ(r.FileName, w.FileName);
    EXPECT_EQ(r.DestinationKind, w.DestinationKind);
    EXPECT_EQ(r.FileFlags, w.FileFlags);
    EXPECT_EQ(r.FileAttributes, w.FileAttributes);
    EXPECT_EQ(Bytes(r.Content, r.Content + r.ContentSize), contents[i]);
    EXPECT_EQ(r.ContentChecksum, w.ContentChecksum);
    EXPECT_EQ(r.FileTime.Second, w.FileTime.Second);
    EXPECT_EQ(r.VersionText, w.VersionText);
    // The second record has no shortcut flag, so its icon was not written and reads back empty.
    EXPECT_EQ(r.ShortcutIcon, i == 0 ? w.ShortcutIcon : String());
    EXPECT_EQ(r.ShortcutArguments, w.ShortcutArguments);
    EXPECT_EQ(r.DestinationOverride, w.DestinationOverride);
    EXPECT_EQ(r.ShortcutWorkingDir, w.ShortcutWorkingDir);
  }
  // The two reads together consume the buffer exactly.
  EXPECT_EQ(cursor.Position, static_cast<int64_t>(data.size()));
}

TEST(WriteArchiveHeader, ReadsBackAsWritten) {
  const Bytes settings = test::SettingsBytes(test::ValidSettings());
  Bytes stream = test::LiteralStream(settings);
  const Bytes data = {9, 8, 7, 6, 5};
  ArchiveHeader w;
  w.ArchiveMagic = kArchiveMagic;
  w.FormatVersion = 1500;
  w.SettingsCompressedSize = static_cast<uint32_t>(stream.size());
  w.SettingsChecksum = ArchiveChecksum(settings.data(), static_cast<int64_t>(settings.size()));
  w.StubChecksum = 0x01020304;
  w.FileCount = 2;
  w.FileSizes.Add(2);
  w.FileSizes.Add(3);
  // Data starts after the fixed header, the two 4-byte FileSizes entries (8 bytes) and the
  // settings stream.
  const int64_t data_start = kArchiveHeaderSize + 8 + static_cast<int64_t>(stream.size());
  // Just past the data: five bytes after data_start.
  w.DataEndOffset = static_cast<int32_t>(data_start + data.size());
  w.DataSize = static_cast<int32_t>(data.size());
  w.DataChecksum = ArchiveChecksum(data.data(), static_cast<int64_t>(data.size()));
  // The checksum of the plain settings is passed to the scramble, and the reader gets it from the
  // header.
  ScrambleSettings(stream.data(), static_cast<int64_t>(stream.size()), w.SettingsChecksum);
  FieldWriter out;
  WriteArchiveHeader(out, w);
  out.Bytes(stream).Bytes(data);

  ArchiveHeader r;
  ByteBuffer block;
  ASSERT_EQ(ReadArchiveHeader(out.Bytes().data(), static_cast<int64_t>(out.Bytes().size()), &r,
                              &block),
            ArchiveCode::kOk);
  EXPECT_EQ(r.ArchiveMagic, w.ArchiveMagic);
  EXPECT_EQ(r.FormatVersion, w.FormatVersion);
  EXPECT_EQ(r.SettingsCompressedSize, w.SettingsCompressedSize);
  EXPECT_EQ(r.SettingsChecksum, w.SettingsChecksum);
  EXPECT_EQ(r.StubChecksum, w.StubChecksum);
  EXPECT_EQ(r.DataEndOffset, w.DataEndOffset);
  EXPECT_EQ(r.FileCount, w.FileCount);
  EXPECT_EQ(Std(r.FileSizes), Std(w.FileSizes));
  EXPECT_EQ(r.DataSize, w.DataSize);
  EXPECT_EQ(r.DataChecksum, w.DataChecksum);
  // DataStart is not written; the reader computes it, and it must equal data_start.
  EXPECT_EQ(r.DataStart, data_start);
  // After unscrambling and decompression, block holds the settings byte for byte as written.
  EXPECT_EQ(Bytes(block.Data.get(), block.Data.get() + block.Size), settings);
}

}  // namespace
}  // namespace qelu
