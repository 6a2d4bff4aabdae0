#include "tools/pack/system_services.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

namespace qelu::pack {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

// The build names the stub it built beside this tool.
std::filesystem::path DefaultStubPath() { return QELU_DEFAULT_STUB; }

std::optional<DateTime> LocalWriteTime(const std::filesystem::path& path) {
  struct stat info;
  struct tm local;
  if (stat(path.c_str(), &info) != 0 || !localtime_r(&info.st_mtime, &local)) return std::nullopt;
  DateTime time;
  time.Year = local.tm_year + 1900;
  time.Month = local.tm_mon + 1;
  time.Day = local.tm_mday;
  time.Hour = local.tm_hour;
  time.Minute = local.tm_min;
  // A leap second is the last second of its minute, as the Windows clock knows no 60.
  time.Second = std::min(local.tm_sec, 59);
  return time;
}

}  // namespace qelu::pack
