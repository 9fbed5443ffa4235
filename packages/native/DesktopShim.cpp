/*
 * Answers device questions from the settings, uname and the environment, and serves files that
 * ResolveFile finds on disk. Each advertising-id request starts a thread kept in workers_, which
 * the mutex guards because an answer may add another request from its own thread. WaitForAnswers
 * joins these threads, and the destructor relies on it.
 */
#include "native/DesktopShim.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "native/PackedFiles.h"

namespace BW::Native {
namespace {

std::optional<std::filesystem::path> UserCacheDirectory() {
  // A relative path is ignored and the home directory is tried instead.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "slidepaint";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".cache" / "slidepaint";
  }
  return std::nullopt;
}

}  // namespace

DesktopShim::DesktopShim(Settings settings) : settings_(std::move(settings)) {}

// Destroying a std::thread that was not joined ends the program, and an answer may still use this
// object, so both must be over before the members go.
DesktopShim::~DesktopShim() { WaitForAnswers(); }

// Must not be called from within an answer, as that thread could then try to join itself.
void DesktopShim::WaitForAnswers() {
  // Joined outside the lock, round by round: an answer may itself ask for the id again.
  for (;;) {
    std::vector<std::thread> finishing;
    {
      const std::lock_guard lock(workersMutex_);
      finishing.swap(workers_);
    }
    // A worker adds any follow-up request before it ends, so once a round is joined the next swap
    // finds it; an empty round means nothing is left.
    if (finishing.empty()) return;
    for (std::thread& worker : finishing) worker.join();
  }
}

std::string DesktopShim::OperatingSystem() const {
  utsname name{};
  if (uname(&name) != 0) return "unknown";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

void DesktopShim::AdvertisingIdentifierAsync(std::function<void(std::optional<std::string>)> callback) {
  const std::lock_guard lock(workersMutex_);
  // The id and delay are copied into the thread, so it never reads settings_. Finished threads
  // stay in the list until WaitForAnswers takes them.
  workers_.emplace_back([callback = std::move(callback), id = settings_.advertisingId, delay = settings_.advertisingIdDelay] {
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    callback(id);
  });
}

std::optional<std::string> DesktopShim::DirectoryPath(Directory directory) const {
  switch (directory) {
    case Directory::ApplicationSupport:
      return (settings_.applicationSupportDirectory.empty() ? engine::DefaultDataDirectory()
                                                            : settings_.applicationSupportDirectory)
          .string();
    case Directory::Cache:
      if (!settings_.cacheDirectory.empty()) return settings_.cacheDirectory.string();
      if (auto cache = UserCacheDirectory()) return cache->string();
      return std::nullopt;
  }
  return std::nullopt;
}

// The Native:: qualifier is needed, or the function would call itself.
std::string DesktopShim::PackedName(std::string_view fileName) { return Native::PackedName(fileName); }

std::optional<std::filesystem::path> DesktopShim::ResolveFile(std::string_view fileName) const {
  std::error_code error;
  const std::filesystem::path direct(fileName);
  // The error_code form returns false for a missing or unreachable path instead of throwing, so
  // the packed lookup still gets its turn.
  if (std::filesystem::is_regular_file(direct, error)) return direct;
  // With the default folder, "base.apk!/assets/a.json" becomes "assets/a.json".
  const std::filesystem::path packed = settings_.assetsDirectory / PackedName(fileName);
  if (std::filesystem::is_regular_file(packed, error)) return packed;
  engine::LogError("Native: packed file not found: " + PackedName(fileName));
  return std::nullopt;
}

std::optional<std::string> DesktopShim::AssetsFileContent(std::string_view fileName) const {
  const auto path = ResolveFile(fileName);
  if (!path) return std::nullopt;
  auto content = ReadWholeFile<std::string>(*path);
  // A missing file was already reported by ResolveFile; this covers one that exists but cannot be
  // read.
  if (!content) engine::LogError("Native: cannot read " + path->string());
  return content;
}

std::optional<std::vector<std::uint8_t>> DesktopShim::AssetsFileBytes(std::string_view fileName) const {
  const auto path = ResolveFile(fileName);
  if (!path) return std::nullopt;
  auto content = ReadWholeFile<std::vector<std::uint8_t>>(*path);
  if (!content) engine::LogError("Native: cannot read " + path->string());
  return content;
}

}  // namespace BW::Native
