#include "engine/prefs/DataDirectory.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kAppFolder = "slidepaint";

// An environment variable's value, or empty when unset or empty.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
  if (auto overridden = Environment("SLIDEPAINT_DATA_DIR"); !overridden.empty()) return overridden;
  if (auto xdg = Environment("XDG_DATA_HOME"); !xdg.empty() && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / kAppFolder;
  }
  if (auto home = Environment("HOME"); !home.empty()) {
    return std::filesystem::path(home) / ".local" / "share" / kAppFolder;
  }
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  auto fallback = temp / kAppFolder;
  LogWarning("Data directory: neither XDG_DATA_HOME nor HOME is set; using " + fallback.string());
  return fallback;
}

std::filesystem::path DefaultPreferencesPath() { return DefaultDataDirectory() / "preferences.sqlite"; }

}  // namespace engine
