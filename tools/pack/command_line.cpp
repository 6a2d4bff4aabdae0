/*
 * Runs the qelu-pack command line: the first argument picks a command and the rest go to it. Build
 * reads the manifest and stub, builds the installer while a progress line follows it, writes it
 * and prints a summary; the other commands read an existing installer. A usage mistake surfaces as
 * a thrown UsageError, printed as the usage text with exit code 2, and any std::exception as its
 * message with exit code 1.
 */
#include "tools/pack/command_line.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/pack/build_report.h"
#include "tools/pack/installer/extract.h"
#include "tools/pack/installer/file_bytes.h"
#include "tools/pack/installer/installer_builder.h"
#include "tools/pack/installer/installer_reader.h"
#include "tools/pack/installer/verify.h"
#include "tools/pack/manifest/manifest.h"
#include "tools/pack/manifest/manifest_path.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/system_services.h"

namespace qelu::pack {
namespace {

constexpr char kUsage[] =
    "usage:\n"
    "  qelu-pack build MANIFEST -o OUT.exe [--stub STUB.exe] [--quiet]\n"
    "                  [--sign-cert CERT.pem --sign-key KEY.pem]\n"
    "  qelu-pack inspect INSTALLER.exe\n"
    "  qelu-pack extract INSTALLER.exe DIR\n"
    "  qelu-pack verify INSTALLER.exe\n";

// Thrown from anywhere in a command to end in the usage text.
struct UsageError {};

int Build(const std::vector<std::string>& args, DamagedInstallerMaker damaged_installer) {
  const auto start = std::chrono::steady_clock::now();
  std::string manifest, out;
  std::filesystem::path stub = DefaultStubPath();
  SigningKey signing;
  bool quiet = false;
  int damage = 0;  // test support: an installer damaged for this corrupt-archive code
  for (size_t i = 0; i < args.size(); ++i) {
    // An option that takes a value matches only when one follows; "-o" as the last argument falls
    // through to a usage error.
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--quiet") {
      quiet = true;
    } else if (args[i] == "-o" && has_value) {
      out = args[++i];
    } else if (args[i] == "--stub" && has_value) {
      stub = PathFromUtf8(args[++i]);
    } else if (args[i] == "--sign-cert" && has_value) {
      signing.Certificate = PathFromUtf8(args[++i]);
    } else if (args[i] == "--sign-key" && has_value) {
      signing.Key = PathFromUtf8(args[++i]);
    } else if (args[i] == "--test-damage" && has_value && damaged_installer != nullptr) {
      damage = std::atoi(args[++i].c_str());
      if (damage <= 0) throw UsageError();
    } else if (manifest.empty() && args[i][0] != '-') {
      manifest = args[i];
    } else {
      throw UsageError();
    }
  }
  if (manifest.empty() || out.empty()) throw UsageError();
  const bool sign = !signing.Certificate.empty() || !signing.Key.empty();
  // Signing takes both files or neither.
  if (sign && (signing.Certificate.empty() || signing.Key.empty())) {
    throw PackError("signing needs both --sign-cert and --sign-key");
  }
  PackProduct product = ReadManifestFile(PathFromUtf8(manifest));
  const std::vector<uint8_t> stub_bytes = ReadFileBytes(stub);
  // Counted before the product is moved into the builder.
  const size_t files = product.Files.size();
  uint64_t payload = 0;
  for (const PackFile& file : product.Files) payload += file.Content.size();
  // The settings name the volume files below; the contents go to the builder, which releases them.
  const ArchiveSettings settings = product.Settings;
  // Progress is drawn only when not quiet and standard error is a terminal.
  TerminalProgress progress(files, !quiet && StandardErrorIsTerminal());
  const Installer installer =
      damage != 0 ? damaged_installer(std::move(product), stub_bytes, damage)
                  : BuildInstaller(std::move(product), stub_bytes,
                                   [&](size_t files_done, uint64_t done, uint64_t total) {
                                     progress.Update(files_done, done, total);
                                   });
  // The line is erased before writing, so that the summary or an error starts on a clean line.
  progress.Clear();
  WriteInstaller(installer, settings, PathFromUtf8(out), sign ? &signing : nullptr);
  if (!quiet) {
    // A signed installer is larger than the one built by its certificate table.
    uint64_t size = std::filesystem::file_size(PathFromUtf8(out));
    // The size counts the written file and every volume.
    for (const std::vector<uint8_t>& volume : installer.Volumes) size += volume.size();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "qelu-pack: %s\n", SummaryLine(files, payload, size, seconds).c_str());
  }
  return 0;
}

int Inspect(const std::vector<std::string>& args) {
  if (args.size() != 1) throw UsageError();
  const OpenedInstaller in = ReadInstaller(PathFromUtf8(args[0]));
  Json manifest = WriteManifest(in.Product);
  AddHeaderFacts(manifest, in.Header);
  std::cout << manifest.dump(2) << "\n";
  return 0;
}

int Extract(const std::vector<std::string>& args) {
  if (args.size() != 2) throw UsageError();
  ExtractFiles(ReadInstaller(PathFromUtf8(args[0])).Product, PathFromUtf8(args[1]));
  return 0;
}

// One line on standard output for a good installer; the stub's words on standard error and exit
// code 1 for one it would refuse.
int Verify(const std::vector<std::string>& args) {
  if (args.size() != 1) throw UsageError();
  const Verdict verdict = VerifyInstaller(PathFromUtf8(args[0]));
  std::fprintf(verdict.Ok ? stdout : stderr, "%s: %s\n", args[0].c_str(), verdict.Text.c_str());
  return verdict.Ok ? 0 : 1;
}

}  // namespace

int RunCommandLine(int argc, char** argv, DamagedInstallerMaker damaged_installer) {
  std::vector<std::string> args = CommandLineArguments(argc, argv);
  const std::string command = args.empty() ? "" : args.front();
  // The command is removed so each handler sees only its own arguments; no arguments at all give
  // an empty command and the usage text.
  if (!args.empty()) args.erase(args.begin());
  try {
    if (command == "build") return Build(args, damaged_installer);
    if (command == "inspect") return Inspect(args);
    if (command == "extract") return Extract(args);
    if (command == "verify") return Verify(args);
    throw UsageError();
  } catch (const UsageError&) {
    std::fputs(kUsage, stderr);
    // Exit code 2 sets usage mistakes apart from failures, which give 1.
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qelu-pack: %s\n", e.what());
    return 1;
  }
}

}  // namespace qelu::pack
