#include "tools/pack/testing/test_damage.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "archive/archive_codes.h"
#include "core/checksum.h"
#include "core/little_endian.h"
#include "tools/pack/installer/archive_image.h"
#include "tools/pack/installer/pe_image.h"
#include "tools/pack/pack_error.h"

namespace qelu::pack {
namespace {

// Damage before the archive is written (settings and records) and after (bytes of the installer).
struct Damage {
  std::function<void(PackProduct&)> Before;
  std::function<void(Installer&)> After;
};

constexpr uint32_t kTooLarge = kMaxArchiveBlock;

template <class T>
void AddCopies(Vector<T>& list, int n, const T& value) {
  for (int i = 0; i < n; ++i) list.Add(value);
}

size_t SectionHeaderOffset(const Installer& in) {
  std::string why;
  const PeImage pe = *ParsePeImage(in.Bytes, &why);
  return pe.SectionTableOffset + 40 * (pe.Sections.size() - 1);
}

uint32_t HeaderField(const Installer& in, size_t offset) {
  return LoadU32(&in.Bytes[in.SectionOffset + offset]);
}
void SetHeaderField(Installer& in, size_t offset, uint32_t value) {
  StoreU32(&in.Bytes[in.SectionOffset + offset], value);
}

size_t SettingsBlockOffset(const Installer& in) {
  return in.SectionOffset + kFileSizesOffset + 4 * HeaderField(in, kFileCountOffset);
}

// Offset in the installer of the data part (held wholly by the installer).
size_t DataOffset(const Installer& in) { return SettingsBlockOffset(in) + HeaderField(in, 8); }

void ResealDataChecksum(Installer& in) {
  const uint32_t size = HeaderField(in, kDataSizeOffset);
  SetHeaderField(in, kDataChecksumOffset, ArchiveChecksum(in.Bytes.data() + DataOffset(in), size));
}

// Moves the PE headers into the DOS header, to offset 12: the loader follows e_lfanew wherever it
// points, while the installer refuses an offset below 64. The field e_lfanew then lies inside the
// optional header, on BaseOfData, which the loader does not use; it is set to the same 12.
void MovePeHeadersToOffset12(Installer& in) {
  constexpr uint32_t kNewOffset = 12;
  const uint32_t old_offset = LoadU32(&in.Bytes[60]);
  const size_t size =
      24 + LoadU16(&in.Bytes[old_offset + 20]) + 40 * size_t{LoadU16(&in.Bytes[old_offset + 6])};
  std::memmove(&in.Bytes[kNewOffset], &in.Bytes[old_offset], size);
  std::fill(in.Bytes.begin() + kNewOffset + size, in.Bytes.begin() + old_offset + size, 0);
  StoreU32(&in.Bytes[kNewOffset + 24 + 24], kNewOffset);  // BaseOfData, which is e_lfanew
}

const std::map<ArchiveCode, Damage>& Damages() {
  static const std::map<ArchiveCode, Damage> kDamages = {
      {ArchiveCode::kCorruptPeOffset, {nullptr, MovePeHeadersToOffset12}},
      {ArchiveCode::kCorruptSectionPointer,
       {nullptr, [](Installer& in) { StoreU32(&in.Bytes[SectionHeaderOffset(in) + 20], 0); }}},
      {ArchiveCode::kCorruptSectionSeek,
       {nullptr,
        [](Installer& in) {
          // No raw size, so that the loader has nothing to read from the impossible offset.
          StoreU32(&in.Bytes[SectionHeaderOffset(in) + 16], 0);
          StoreU32(&in.Bytes[SectionHeaderOffset(in) + 20], 0x80000000u);
        }}},
      // No damage for code 35: the stub part is short only when the section's raw data starts past
      // the end of the file, and then the loader refuses the program before it runs.
      {ArchiveCode::kCorruptStepDelay,
       {[](PackProduct& p) { p.Settings.StepDelay = 10000; }, nullptr}},
      {ArchiveCode::kCorruptArchiveMagic,
       {nullptr, [](Installer& in) { in.Bytes[in.SectionOffset] ^= 1; }}},
      {ArchiveCode::kCorruptVolumeBaseName,
       {[](PackProduct& p) { p.Settings.VolumeBaseName = " \t"; }, nullptr}},
      {ArchiveCode::kCorruptSettingsSize,
       {nullptr, [](Installer& in) { SetHeaderField(in, 8, 0); }}},
      {ArchiveCode::kCorruptPatchOffset,
       {[](PackProduct& p) {
          p.Settings.ProductFlags |= kFlagUninstall;
          p.Settings.UninstallerPatchOffset = 0x7FFFFFFF;
        },
        nullptr}},
      {ArchiveCode::kCorruptLicenseCount,
       {[](PackProduct& p) { AddCopies(p.Settings.LicenseTexts, 21, String("License")); },
        nullptr}},
      {ArchiveCode::kCorruptSettingsChecksum,
       {nullptr,
        [](Installer& in) {
          // A new key, and the block scrambled with it, so that only the checksum test fails.
          const uint32_t old_key = HeaderField(in, 12);
          const uint32_t new_key = old_key + 1;
          const size_t block = SettingsBlockOffset(in);
          const uint32_t size = HeaderField(in, 8);
          ScrambleSettings(&in.Bytes[block], size, old_key);
          ScrambleSettings(&in.Bytes[block], size, new_key);
          SetHeaderField(in, 12, new_key);
        }}},
      {ArchiveCode::kCorruptReadmeCount,
       {[](PackProduct& p) { AddCopies(p.Settings.ReadmeTexts, 21, String("Read me")); }, nullptr}},
      {ArchiveCode::kCorruptFileCount,
       {nullptr, [](Installer& in) { SetHeaderField(in, kFileCountOffset, ~0u); }}},
      {ArchiveCode::kCorruptFileSizeEntry,
       {nullptr, [](Installer& in) { SetHeaderField(in, kFileSizesOffset, kTooLarge); }}},
      {ArchiveCode::kCorruptDataSize,
       {nullptr, [](Installer& in) { SetHeaderField(in, kDataSizeOffset, ~0u); }}},
      {ArchiveCode::kCorruptLanguageCount,
       {[](PackProduct& p) {
          p.Settings.Strings.LanguageNames.Clear();
          p.Settings.Strings.Texts.Clear();
        },
        nullptr}},
      {ArchiveCode::kCorruptStringCount,
       {[](PackProduct& p) {
          p.Settings.Strings.StringCount = 0;
          p.Settings.Strings.Texts.Clear();
        },
        nullptr}},
      {ArchiveCode::kCorruptSettingsEnd,
       {[](PackProduct& p) { p.Settings.SettingsEndMarker = 0; }, nullptr}},
      {ArchiveCode::kCorruptAssociationCount,
       {[](PackProduct& p) { AddCopies(p.Settings.FileAssociations, 10001, FileAssociation()); },
        nullptr}},
      {ArchiveCode::kCorruptUninstallValueCount,
       {[](PackProduct& p) { AddCopies(p.Settings.UninstallKeyValues, 10001, UninstallData()); },
        nullptr}},
      {ArchiveCode::kCorruptDeletionCount,
       {[](PackProduct& p) {
          FileDeletion deletion;
          deletion.Specification = "nothing.tmp";
          AddCopies(p.Settings.DeletionSpecs, kMaxDeletionSpecs + 1, deletion);
        },
        nullptr}},
      {ArchiveCode::kCorruptBitmapSize,
       {[](PackProduct& p) { p.Settings.BitmapSize = 101; }, nullptr}},
      {ArchiveCode::kCorruptStubChecksum,
       {[](PackProduct& p) { p.Settings.ProductFlags |= kFlagTestStubChecksum; },
        [](Installer& in) { in.Bytes[0x50] ^= 0x20; }}},  // a letter of the DOS stub's message
      {ArchiveCode::kCorruptDataEndOffset,
       {nullptr, [](Installer& in) { SetHeaderField(in, kDataEndOffsetOffset, ~0u); }}},
      {ArchiveCode::kCorruptHeaderBounds,
       {nullptr,
        [](Installer& in) {
          SetHeaderField(in, 8, HeaderField(in, 8) + static_cast<uint32_t>(in.Bytes.size()));
        }}},
      {ArchiveCode::kCorruptDataBounds,
       {nullptr,
        [](Installer& in) {
          // The data would end one byte before it starts.
          SetHeaderField(in, kDataEndOffsetOffset,
                         static_cast<uint32_t>(DataOffset(in) - in.SectionOffset - 1));
        }}},
      {ArchiveCode::kCorruptSettingsStream,
       {nullptr, [](Installer& in) { in.Bytes[SettingsBlockOffset(in)] ^= 1; }}},
      {ArchiveCode::kCorruptShortcutCount,
       {[](PackProduct& p) { AddCopies(p.Settings.ShortcutSpecs, 10001, ShortcutSpec()); },
        nullptr}},
      {ArchiveCode::kCorruptDataChecksum,
       {nullptr,
        [](Installer& in) {
          SetHeaderField(in, kDataChecksumOffset, ~HeaderField(in, kDataChecksumOffset));
        }}},
      {ArchiveCode::kCorruptDataStream,
       {[](PackProduct& p) { p.Settings.ProductFlags |= kFlagCompressedData; },
        [](Installer& in) {
          in.Bytes[DataOffset(in)] ^= 1;  // the stream's magic
          ResealDataChecksum(in);
        }}},
      {ArchiveCode::kCorruptEmptyFileName,
       {[](PackProduct& p) { p.Files[0].Record.FileName = ""; }, nullptr}},
      {ArchiveCode::kCorruptRecordBounds,
       {nullptr,
        [](Installer& in) {
          // As large as the header allows, far more than the data part holds.
          SetHeaderField(in, kFileSizesOffset, kMaxArchiveBlock - 1);
        }}},
      {ArchiveCode::kCorruptFileChecksum,
       {[](PackProduct& p) { p.Settings.ProductFlags &= ~kFlagCompressedData; },
        [](Installer& in) {
          // The first byte of the first file's content, after its name and three u32 fields.
          const size_t data = DataOffset(in);
          const size_t name = strlen(reinterpret_cast<const char*>(&in.Bytes[data]));
          in.Bytes[data + name + 1 + 12] ^= 1;
          ResealDataChecksum(in);
        }}},
  };
  return kDamages;
}

}  // namespace

std::vector<int> DamageCodes() {
  std::vector<int> codes;
  for (const auto& [code, damage] : Damages()) codes.push_back(ArchiveCodeNumber(code));
  return codes;
}

Installer DamagedInstaller(PackProduct product, std::span<const uint8_t> stub, int code) {
  const auto it = std::find_if(Damages().begin(), Damages().end(), [code](const auto& damage) {
    return ArchiveCodeNumber(damage.first) == code;
  });
  if (it == Damages().end()) throw PackError("no damage is known for code " + std::to_string(code));
  if (product.Files.empty() || product.Files[0].Content.empty()) {
    throw PackError("damaging an installer needs a first file with content");
  }
  product.VolumeSize = 0;
  product.Settings.ReadDataFromFile = 0;
  if (it->second.Before) it->second.Before(product);
  Installer installer = LayOutInstaller(product, stub);
  if (it->second.After) {
    it->second.After(installer);
    // Damage outside the stub bytes leaves the stub checksum as it was.
    if (it->first != ArchiveCode::kCorruptStubChecksum) SealStubChecksum(installer);
  }
  return installer;
}

}  // namespace qelu::pack
