/*
 * Builds the block that one installation appends to Install.LOG and the command line that opens
 * the log in Notepad. Names, paths and versions go in as arguments to AppendFilledText and
 * FillText, so percent signs in them are copied as they stand ("100% %s%n" stays as is).
 */
#include "ui/install_log_text.h"

#include "core/date_time.h"
#include "core/path.h"
#include "core/text_fill.h"

namespace qelu {
namespace {

constexpr double kInstallerVersion = 16.0;

}  // namespace

String InstallLogBlock(const InstallLogFacts& facts) {
  String block;
  AppendFilledText(block, "\r\nInstallation log for: %s\r\n", {facts.ProductName});
  AppendFilledText(block, "Install date: %s\r\n", {FormatNow(kInstallDatePattern)});
  if (facts.WithInstallType) {
    AppendFilledText(block, "Install type: %s\r\n", {facts.Reinstall ? "Reinstall" : "New"});
  }
  AppendFilledText(block, "Install location: %s\r\n", {facts.InstallDir});
  // Only the fixed version number goes through the printf-style AppendFormat; 16.0 prints as
  // "16.0".
  block.AppendFormat("Installer version: %.1f\r\n", kInstallerVersion);
  if (!facts.DisplayVersion.IsBlank()) {
    AppendFilledText(block, "Product version: %s\r\n", {facts.DisplayVersion});
  }
  block += "\r\n";
  if (!facts.InstallLog.IsEmpty()) {
    block += facts.InstallLog;
    block += "\r\n";
  }
  block += facts.FailureReport;
  return block;
}

String NotepadCommandLine(const String& windows_dir, const String& log_path) {
  return FillText("\"%s\" \"%s\"", {JoinPath(windows_dir, "notepad.exe"), log_path});
}

}  // namespace qelu
