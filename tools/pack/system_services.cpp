/*
 * Answers the tool's system questions on POSIX: it drops the program name from the arguments,
 * spawns a program found on PATH and waits for it, tests standard error for a terminal, and reads
 * a file's write time in local time. The functions share no state and need no order of calls.
 */
#include "tools/pack/system_services.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "tools/pack/pack_error.h"

extern char** environ;

namespace qelu::pack {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  // std::min(argc, 1) skips argv[0] only when it exists, so argc 0 gives an empty list.
  return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

ProgramEnd RunProgram(const std::string& program, const std::vector<std::string>& args) {
  // argv points into program and args, which must outlive the spawn; posix_spawnp needs the
  // closing nullptr.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ProgramEnd end;
  // posix_spawnp reports a program absent from every PATH directory as ENOENT, which becomes Found
  // false instead of an error.
  if (error == ENOENT) {
    end.Found = false;
    return end;
  }
  if (error != 0) throw PackError("cannot run " + program + ": " + std::strerror(error));
  int status = 0;
  // A wait cut short by a signal fails with EINTR and is retried; any other failure throws.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw PackError("cannot wait for " + program);
  }
  end.Succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // Without WUNTRACED a stopped child is not reported, so a child that did not exit was killed by
  // a signal.
  end.How = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                              : "signal " + std::to_string(WTERMSIG(status));
  return end;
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
