/*
 * Starts xdg-open as a separate process for a URL that has a scheme, and offers that as the
 * handler for web and mail schemes.
 */
#include "backends/sdl_gl/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool SystemUrlOpener::Open(const std::string& url) {
  // Text without a scheme is refused, since xdg-open would also accept a local file path.
  if (!UrlRegistry::SchemeOf(url)) return false;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    LogWarning("OpenUrl: xdg-open is not available");
    return false;
  }
  // Some browsers keep xdg-open waiting until they close: reap it off the main thread.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  // Means only that the process started; its exit status is reaped and ignored.
  return true;
}

void SystemUrlOpener::RegisterDefaults(UrlRegistry& registry) {
  for (const char* scheme : {"http", "https", "mailto"}) registry.RegisterScheme(scheme, &SystemUrlOpener::Open);
}

}  // namespace engine
