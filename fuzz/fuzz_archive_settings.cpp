// The header and settings reader. The first byte chooses the input's role: an archive section for
// ReadArchiveHeader (and the settings it yields), or a decompressed settings block given straight
// to ReadArchiveSettings with a matching checksum, so that every field is reached without the
// fuzzer having to produce a valid compressed and scrambled stream. The second bit lends the
// installer's environment, the third a product name from the command line. Accepted settings
// give every text of their table as the installer shows it, placeholders and fill included.
#include <cstddef>
#include <cstdint>

#include "archive/archive_codes.h"
#include "archive/archive_header.h"
#include "archive/archive_settings.h"
#include "core/checksum.h"
#include "core/path.h"
#include "fixed_system.h"
#include "ui/localized_text.h"

namespace {

// Directories as an installer would lend them, so the derived values run their whole course.
struct Environment : qelu::SettingsHooks {
  qelu::String WindowsDirectory() override { return System.WindowsDir(); }
  qelu::String CommonFilesDirectory() override { return System.SharedDir(); }
  qelu::String ProgramFilesDirectory() override { return "C:\\Program Files"; }
  void ExpandDirectoryVariables(qelu::String& text) override { text = System.Expanded(text); }
  void MakeAbsolute(qelu::String& path, const qelu::String& base) override {
    (void)qelu::MakeAbsolute(path, base);
  }

  qelu::fuzz::FixedSystem System;
};

void ReadSettings(const uint8_t* block, int64_t size, const qelu::ArchiveHeader& header,
                  uint8_t mode) {
  Environment environment;
  qelu::SettingsContext context;
  context.InstallerFileSize = 1 << 20;
  context.Hooks = (mode & 2) ? &environment : nullptr;
  if (mode & 4) context.CommandLineProductName = "Named %s <os> on the command line";
  qelu::ArchiveSettings settings;
  if (qelu::ReadArchiveSettings(block, size, header, context, &settings) !=
      qelu::ArchiveCode::kOk) {
    return;
  }
  // Accepted settings carry a complete string table, so every lookup of the installer finds a text.
  const qelu::StringTable& table = settings.Strings;
  if (table.Texts.Count() != table.StringCount * table.LanguageCount()) __builtin_trap();
  const qelu::String windows = environment.WindowsDirectory();
  qelu::StringTableTexts texts(settings.Strings, &settings.ProductName, &windows);
  for (int id = 0; id <= table.StringCount; ++id) {
    (void)texts.Text(id);
    (void)texts.FilledText(id, {settings.ProductName, id, 'x'});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  ++data;
  --size;
  if (mode & 1) {
    qelu::ArchiveHeader header;
    qelu::ByteBuffer block;
    if (qelu::ReadArchiveHeader(data, static_cast<int64_t>(size), &header, &block) ==
        qelu::ArchiveCode::kOk) {
      ReadSettings(block.Data.get(), block.Size, header, mode);
    }
  } else {
    qelu::ArchiveHeader header;
    header.SettingsChecksum = qelu::ArchiveChecksum(data, static_cast<int64_t>(size));
    ReadSettings(data, static_cast<int64_t>(size), header, mode);
  }
  return 0;
}
