/*
 * Formats the build's progress and summary lines and draws the progress line on standard error,
 * redrawn in place no more often than kRedrawInterval; Clear, also run by the destructor, erases
 * it.
 */
#include "tools/pack/build_report.h"

#include <cstdio>

namespace qelu::pack {
namespace {

constexpr double kMegabyte = 1e6;
// Often enough to look alive, rarely enough to cost nothing.
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

std::string Format(const char* format, auto... values) {
  char line[160];
  // snprintf truncates anything past 159 characters rather than overflow the buffer.
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

}  // namespace

std::string ProgressLine(size_t files_done, size_t files_total, uint64_t bytes_done,
                         uint64_t bytes_total, double seconds) {
  std::string line = Format("  %zu/%zu files  %6.1f/%.1f MB", files_done, files_total,
                            bytes_done / kMegabyte, bytes_total / kMegabyte);
  // Speed and time left mean something once some bytes took some time.
  if (bytes_done == 0 || seconds < 0.1) return line + "   -- MB/s   --:-- left";
  const double speed = bytes_done / seconds;
  // Seconds left, rounded: 16 of 64 MB in 4 s is 4 MB/s, so 48 MB take 12 s, shown 0:12.
  const long left = static_cast<long>((bytes_total - bytes_done) / speed + 0.5);
  return line + Format("  %5.1f MB/s  %2ld:%02ld left", speed / kMegabyte, left / 60, left % 60);
}

std::string SummaryLine(size_t files, uint64_t payload_bytes, uint64_t installer_bytes,
                        double seconds) {
  std::string line = Format("%zu files, payload %llu bytes, installer %llu bytes", files,
                            static_cast<unsigned long long>(payload_bytes),
                            static_cast<unsigned long long>(installer_bytes));
  // Without a payload the ratio is left out rather than divide by zero.
  if (payload_bytes > 0) {
    line += Format(" (%.3f of the payload)", static_cast<double>(installer_bytes) / payload_bytes);
  }
  return line + Format(", %.1f s", seconds);
}

TerminalProgress::TerminalProgress(size_t files_total, bool enabled)
    : files_total_(files_total), enabled_(enabled) {}

void TerminalProgress::Update(size_t files_done, uint64_t bytes_done, uint64_t bytes_total) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  // The first update always draws, and so does one with all bytes done, so the line never stays
  // short of the end.
  if (shown_ && now - last_ < kRedrawInterval && bytes_done < bytes_total) return;
  last_ = now;
  shown_ = true;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // Carriage return and erase to the end of the line: the line rewrites itself.
  std::fprintf(stderr, "\r%s\x1b[K",
               ProgressLine(files_done, files_total_, bytes_done, bytes_total, seconds).c_str());
  std::fflush(stderr);
}

void TerminalProgress::Clear() {
  // Nothing is erased when nothing was drawn, so a disabled progress leaves the terminal alone.
  if (!shown_) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace qelu::pack
