#pragma once
// Starts the game program as a player would, on a data folder of the caller's, for the tests and
// the start-up measurement that run it whole.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app::testing {

// Runs `program` with `args`, the data folder and umask given, hands each piece of its output
// (stdout and stderr together) to `onOutput` as it comes, and gives its exit code (-1: it did not
// exit by itself).
inline int RunProgram(const std::string& program, std::vector<std::string> args, const std::filesystem::path& dataFolder,
                      mode_t mask, const std::function<void(std::string_view)>& onOutput) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::umask(mask);
    ::setenv("SLIDEPAINT_DATA_DIR", dataFolder.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof(buffer))) > 0;) onOutput({buffer, static_cast<std::size_t>(n)});
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace app::testing
