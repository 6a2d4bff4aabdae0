/*
 * Checks an installer by reading it fully through ReadInstaller. On success the verdict counts the
 * files and sums their content bytes; a refusal by the stub becomes a failed verdict carrying the
 * stub's words with carriage returns removed, and any other exception propagates.
 */
#include "tools/pack/installer/verify.h"

#include <cstdint>

#include "tools/pack/installer/installer_reader.h"
#include "tools/pack/pack_error.h"

namespace qelu::pack {
namespace {

// The box's text as lines of a terminal.
std::string TerminalLines(const std::string& text) {
  std::string lines;
  for (char c : text) {
    if (c != '\r') lines += c;
  }
  return lines;
}

}  // namespace

Verdict VerifyInstaller(const std::filesystem::path& path) {
  try {
    const OpenedInstaller in = ReadInstaller(path);
    uint64_t bytes = 0;
    for (const PackFile& file : in.Product.Files) bytes += file.Content.size();
    return {true, std::to_string(in.Product.Files.size()) + " files, " + std::to_string(bytes) +
                      " bytes, OK"};
  } catch (const InstallerRefused& refused) {
    return {false, TerminalLines(refused.StubWords)};
  }
}

}  // namespace qelu::pack
