#pragma once
// What a build tells its user on standard error: on a terminal a progress line that rewrites
// itself while the data is packed, and at the end one summary line.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qelu::pack {

// "  1234/5000 files   32.1/64.0 MB   5.2 MB/s   0:07 left", from what is done after seconds.
std::string ProgressLine(size_t files_done, size_t files_total, uint64_t bytes_done,
                         uint64_t bytes_total, double seconds);

// "5000 files, payload 67108864 bytes, installer 26512345 bytes (0.395 of the payload), 12.3 s"
std::string SummaryLine(size_t files, uint64_t payload_bytes, uint64_t installer_bytes,
                        double seconds);

// Redraws the progress line at most a few times a second; shows nothing when not enabled.
class TerminalProgress {
 public:
  TerminalProgress(size_t files_total, bool enabled);
  ~TerminalProgress() { Clear(); }
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  void Update(size_t files_done, uint64_t bytes_done, uint64_t bytes_total);
  // Removes the line, so that what follows starts on a clean one.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  size_t files_total_;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_{};
};

}  // namespace qelu::pack
