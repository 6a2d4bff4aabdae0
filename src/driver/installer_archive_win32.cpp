/*
 * Reads the installer archive that is stored in a section of the running program's own image.
 * LocateArchive finds the section and measures how much of it can be read in memory.
 * ReadHeaderAndSettings then reads the header and the settings, with hooks that set the run's
 * flags, window and texts while the settings are still being read. BuildUninstaller, ReadDataPart,
 * TestDataPart and ExpandData follow in that order, the data part coming from the section, the
 * installer file or volume files. Every fault stops the run through RequireArchiveOk or
 * StopCorruptArchive.
 */
#include "driver/installer_archive_win32.h"

#include <algorithm>
#include <cstring>

#include "archive/archive_codes.h"
#include "archive/data_part.h"
#include "archive/disk_file_source_win32.h"
#include "core/fatal.h"
#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/run_win32.h"
#include "desktop/directory_variables_win32.h"
#include "driver/stop_corrupt_archive_win32.h"
#include "driver/volume_files_win32.h"
#include "ui/background_window_win32.h"
#include "ui/localized_text.h"

namespace qelu {
namespace {

// Any one of these bits makes a committed page readable.
constexpr DWORD kReadableProtection = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                      PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                                      PAGE_EXECUTE_WRITECOPY;

// What the installer's environment lends to the settings while they are read.
class InstallerSettingsHooks : public SettingsHooks {
 public:
  InstallerSettingsHooks(Run& run, InstallerArchive& archive) : run_(run), archive_(archive) {}

  void EarlySettingsRead(const ArchiveSettings& settings) override {
    run_.ProductFlags = settings.ProductFlags;
    // AutomaticMode is only ever set here, so a run that was already automatic stays automatic.
    if (Has(settings.ProductFlags, kFlagAutomatic)) run_.AutomaticMode = true;
    run_.MainWindow = RaiseInstallerBackground(settings, run_.Instance);
  }
  // The texts take effect at once, so that a damage found after them (a wrong end marker) is
  // reported in the archive's own words.
  void StringTableRead(ArchiveSettings& settings) override {
    run_.ProductName = settings.ProductName;
    // The texts refer to run_.ProductName, which is why it is assigned on the line before.
    archive_.Texts.emplace(settings.Strings, &run_.ProductName, &qelu::WindowsDirectory());
    run_.Texts = &*archive_.Texts;
  }
  String WindowsDirectory() override { return qelu::WindowsDirectory(); }
  String CommonFilesDirectory() override { return SystemDirectoryVariables().CommonDir(); }
  String ProgramFilesDirectory() override { return SystemDirectoryVariables().ProgramsDir(); }
  void ExpandDirectoryVariables(String& text) override {
    // A failed environment step leaves the replaced tokens, as every other path gets them.
    (void)qelu::ExpandDirectoryVariables(text);
  }
  void MakeAbsolute(String& path, const String& base) override { qelu::MakeAbsolute(path, base); }
  void CreateDirectoryChain(const String& path) override {
    // A shared folder that cannot be made fails each file later written into it, where that is
    // told.
    (void)qelu::CreateDirectoryChain(path);
  }

 private:
  Run& run_;
  InstallerArchive& archive_;
};

}  // namespace

// Walks the section's memory regions from its start and stops at the first one that is
// uncommitted, guarded, no-access or not readable. The result is clamped to the section's size
// inside the image; for example, an image of 0x10000 bytes with a section at 0xF000 of size 0x3000
// gives at most 0x1000.
int64_t ReadableSectionSize(HMODULE module, const ArchiveSection& section) {
  const auto* image = reinterpret_cast<const uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  const int64_t image_size = nt->OptionalHeader.SizeOfImage;
  if (section.VirtualAddress >= image_size) return 0;
  // The loader gives the section VirtualSize bytes (SizeOfRawData when that is 0).
  int64_t size = section.VirtualSize != 0 ? section.VirtualSize : section.SizeOfRawData;
  size = std::min(size, image_size - section.VirtualAddress);

  const uint8_t* base = image + section.VirtualAddress;
  int64_t readable = 0;
  while (readable < size) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(base + readable, &region, sizeof region) == 0) break;
    if (region.State != MEM_COMMIT || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0 ||
        (region.Protect & kReadableProtection) == 0) {
      break;
    }
    // A region can begin before base, so the count is taken from base to the region's end, not
    // from the region's size.
    readable = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize - base;
  }
  return std::min(readable, size);
}

void LocateArchive(ByteSource& file, InstallerArchive& archive) {
  RequireArchiveOk(LocateArchiveSection(file, &archive.Section));
  HMODULE module = GetModuleHandleA(nullptr);
  archive.Base = reinterpret_cast<const uint8_t*>(module) + archive.Section.VirtualAddress;
  archive.MappedSize = ReadableSectionSize(module, archive.Section);
}

void ReadHeaderAndSettings(Run& run, InstallerArchive& archive) {
  ByteBuffer block;
  const ArchiveCode header_result =
      ReadArchiveHeader(archive.Base, archive.MappedSize, &archive.Header, &block);
  // The format version goes with the result so that a refusal can name it.
  RequireArchiveOk(header_result, archive.Header.FormatVersion);
  InstallerSettingsHooks hooks(run, archive);
  // Points into archive.Settings, which lives to the end of the process as a static in
  // RunInstallation.
  run.SharedDir = &archive.Settings.SharedDir;
  SettingsContext context;
  context.InstallerFileSize = archive.Section.InstallerFileSize;
  context.CommandLineProductName = run.ProductName;
  context.Hooks = &hooks;
  RequireArchiveOk(ReadArchiveSettings(block.Data.get(), block.Size, archive.Header, context,
                                       &archive.Settings));
  TakeArchiveAppearance(archive.Settings);
}

void BuildUninstaller(ByteSource& file, InstallerArchive& archive) {
  const ArchiveSettings& settings = archive.Settings;
  UninstallerImageInput input;
  input.TestStubChecksum = Has(settings.ProductFlags, kFlagTestStubChecksum);
  input.StubChecksum = archive.Header.StubChecksum;
  input.PatchOffset = settings.UninstallerPatchOffset;
  input.Patch = &settings.UninstallerPatch;
  RequireArchiveOk(BuildUninstallerImage(file, archive.Section, input, &archive.UninstallerImage));
}

void ReadDataPart(ByteSource& file, InstallerArchive& archive, VolumeAccess& volumes) {
  const ArchiveHeader& header = archive.Header;
  DataPartPlan plan;
  RequireArchiveOk(
      PlanDataPart(header, archive.Settings, archive.Section, archive.MappedSize, &plan));
  // When the whole data part is already in the section, it is used in place and nothing is copied.
  if (plan.InSection && plan.Have >= header.DataSize) {
    archive.Data = archive.Base + header.DataStart;
    return;
  }
  {
    WithoutMemoryHandler size_from_file;
    if (!archive.AssembledData.SetLengthWithoutMemoryHandler(header.DataSize)) {
      // Without volumes the file holds every byte of it: memory really is exhausted. With them
      // nothing backs the size before the volumes are read, so a size that cannot be had is taken
      // for a damaged one.
      if (plan.Have >= header.DataSize) OutOfMemory(static_cast<size_t>(header.DataSize));
      StopCorruptArchive(ArchiveCode::kCorruptDataSize);
    }
  }
  auto* buffer = reinterpret_cast<uint8_t*>(archive.AssembledData.Buffer());
  archive.Data = buffer;
  if (plan.InSection) {
    // Whatever part of the data is present is copied to the front of the buffer; volumes fill the
    // rest from buffer + Have.
    std::memcpy(buffer, archive.Base + header.DataStart, static_cast<size_t>(plan.Have));
  } else if (!file.ReadAt(plan.FileOffset, buffer, plan.Have)) {
    FatalWithText("Error code 2: failed to read archive data");
  }
  if (plan.Have >= header.DataSize) return;

  VolumeSet set;
  set.Directory = ProgramDirectory();
  set.BaseName = archive.Settings.VolumeBaseName;
  set.FirstIdentity = archive.Settings.VolumeId;
  set.DataSize = header.DataSize;
  const VolumeReadResult read =
      ReadVolumes(set, volumes, buffer + plan.Have, header.DataSize - plan.Have);
  // Giving up on a missing volume ends the run as a user cancel, not as damage.
  if (read.GivenUp) EndCancelledByUser();
  RequireArchiveOk(read.Code);
}

void TestDataPart(const InstallerArchive& archive) {
  RequireArchiveOk(TestDataChecksum(archive.Data, archive.Header));
}

void ExpandData(InstallerArchive& archive) {
  RequireArchiveOk(ExpandDataPart(archive.Data, archive.Header, archive.Settings,
                                  &archive.ExpandedData, &archive.Records, &archive.RecordsSize));
}

}  // namespace qelu
