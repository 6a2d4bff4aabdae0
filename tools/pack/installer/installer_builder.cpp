/*
 * Turns a product and a stub into an installer in a fixed order. The stub is checked and the
 * section placed first, because the archive is written at the stub's section alignment. The
 * archive is then appended as a section. The stub checksum is sealed last, since it covers header
 * bytes that appending changes. BuildInstaller adds a check of the uninstaller patch against the
 * finished layout. WriteInstaller writes the volume files and then the installer, whose reader
 * finds the volumes through VolumeFileName.
 */
#include "tools/pack/installer/installer_builder.h"

#include "archive/pe_checksum.h"
#include "core/little_endian.h"
#include "tools/pack/installer/archive_image.h"
#include "tools/pack/installer/file_bytes.h"
#include "tools/pack/installer/pe_image.h"
#include "tools/pack/manifest/json_fields.h"
#include "tools/pack/pack_error.h"

namespace qelu::pack {
Installer LayOutInstaller(PackProduct product, std::span<const uint8_t> stub,
                          const BuildProgress& progress) {
  const ArchiveSectionPlan plan = PlanArchiveSection(stub);
  ArchiveImage archive = WriteArchive(std::move(product), plan.SectionAlignment, progress);
  Installer installer;
  installer.Bytes = AppendArchiveSection(stub, plan, archive.Section);
  installer.SectionOffset = plan.PointerToRawData;
  installer.Volumes = std::move(archive.Volumes);
  SealStubChecksum(installer);
  return installer;
}

Installer BuildInstaller(PackProduct product, std::span<const uint8_t> stub,
                         const BuildProgress& progress) {
  // These settings are read before product is moved into LayOutInstaller.
  const uint64_t flags = product.Settings.ProductFlags;
  const uint32_t patch_offset = product.Settings.UninstallerPatchOffset;
  const uint32_t patch_length = product.Settings.UninstallerPatchLength;
  // A patch offset of 0 is never checked. Example: with SectionOffset 0x3000, a patch at 0x2FF0 of
  // 0x20 bytes ends at 0x3010 and is refused. The sum is taken in 64 bits so that it cannot wrap.
  Installer installer = LayOutInstaller(std::move(product), stub, progress);
  // The uninstaller image is the installer up to the section; a patch must land inside it.
  if (Has(flags, kFlagUninstall) && patch_offset != 0 &&
      uint64_t{patch_offset} + patch_length > installer.SectionOffset) {
    throw ManifestError("$.uninstall.patch", "does not fit the uninstaller of this stub (" +
                                                 std::to_string(installer.SectionOffset) +
                                                 " bytes)");
  }
  return installer;
}

void SealStubChecksum(Installer& installer) {
  // The checksum covers only the bytes before the section, yet it is stored inside the archive
  // section at kStubChecksumOffset, so Bytes must already hold the appended archive.
  const uint32_t checksum =
      StubChecksum(installer.Bytes.data(), static_cast<int64_t>(installer.SectionOffset));
  StoreU32(&installer.Bytes[installer.SectionOffset + kStubChecksumOffset], checksum);
}

std::string VolumeFileName(const String& volume_base_name, int number) {
  // Example: "out\\setup" with number 3 gives "setup3.QEL". The cut at the last backslash, slash
  // or colon keeps only the final component.
  std::string base(volume_base_name.c_str(), static_cast<size_t>(volume_base_name.Length()));
  const size_t slash = base.find_last_of("\\/:");
  if (slash != std::string::npos) base.erase(0, slash + 1);
  return base + std::to_string(number) + ".QEL";
}

void WriteInstaller(const Installer& installer, const ArchiveSettings& settings,
                    const std::filesystem::path& path, const SigningKey* signing) {
  // Volumes[i] is volume i + 2, and each one is placed in the installer's own folder.
  for (size_t i = 0; i < installer.Volumes.size(); ++i) {
    const std::filesystem::path volume =
        path.parent_path() / VolumeFileName(settings.VolumeBaseName, static_cast<int>(i) + 2);
    WriteFileAtomically(volume, installer.Volumes[i]);
  }
  // The installer itself is written after all the volumes, either signed or through the same
  // atomic write.
  if (signing != nullptr) {
    WriteSignedFile(path, installer.Bytes, *signing);
  } else {
    WriteFileAtomically(path, installer.Bytes);
  }
}

}  // namespace qelu::pack
